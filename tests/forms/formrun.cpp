#include "formrun.h"

#include <QFile>

namespace formtest {

std::unique_ptr<TEBookRecordControler> RunForm(int nCode, const QString &aData)
{
    auto controller = std::make_unique<TEBookRecordControler>(aData);
    controller->LoadEBook(GetCCMBookClass(nCode).Create(nullptr, nullptr, nullptr));
    return controller;
}

std::optional<QByteArray> Golden(int nCode)
{
    QFile file(QStringLiteral(FIRE_FORM_GOLDENS_DIR "/form%1.trace").arg(nCode, 2, 10, QLatin1Char('0')));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

std::vector<TEBookTraceLine> Inputs(const std::vector<TEBookTraceLine> &aLines)
{
    std::vector<TEBookTraceLine> inputs;
    for (const TEBookTraceLine &line : aLines) {
        if (!line.PageBreak && line.Seq > 0)
            inputs.push_back(line);
    }
    return inputs;
}

std::vector<QString> Anchors(const std::vector<TEBookTraceLine> &aLines)
{
    std::vector<QString> anchors(1); // numbers start at 1
    QString anchor;
    for (const TEBookTraceLine &line : aLines) {
        if (line.PageBreak)
            continue;
        if (line.Op == ebook::TEBookOp::LabelText || line.Op == ebook::TEBookOp::BorderLabel)
            anchor = line.Text;
        if (line.Seq > 0) {
            anchors.resize(std::max(anchors.size(), std::size_t(line.Seq) + 1));
            anchors[std::size_t(line.Seq)] = line.Op == ebook::TEBookOp::CheckBox ? line.Text : anchor;
        }
    }
    return anchors;
}

std::string FirstDifference(int nCode, const QByteArray &aActual, const QByteArray &aGolden)
{
    const QList<QByteArray> actual = aActual.split('\n');
    const QList<QByteArray> golden = aGolden.split('\n');
    qsizetype i = 0;
    while (i < actual.size() && i < golden.size() && actual[i] == golden[i])
        ++i;
    std::string out = "form " + std::to_string(nCode) + " parts from its golden trace at line " +
                      std::to_string(i + 1) + ":\n";
    for (qsizetype k = std::max<qsizetype>(0, i - 5); k < i; ++k)
        out += "    " + golden[k].toStdString() + "\n";
    out += "  golden: " + (i < golden.size() ? golden[i].toStdString() : std::string("(end)")) + "\n";
    out += "  page:   " + (i < actual.size() ? actual[i].toStdString() : std::string("(end)")) + "\n";
    return out;
}

} // namespace formtest
