/*
 * Helpers that run form pages and read their traces. RunForm builds a registered form's page and
 * loads it into a recording controller over optional stored data. Golden reads a form's reviewed
 * trace from the goldens directory. Inputs and Anchors reduce a trace to its numbered controls and
 * their anchors. CheckCaptions and FirstDifference turn mismatches into readable gtest messages.
 * Inputs, Anchors and lineAt all skip page-break lines.
 */
#include "formrun.h"

#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>

namespace formtest {

std::unique_ptr<TEBookRecordControler> RunForm(int nCode, const QString &aData)
{
    auto controller = std::make_unique<TEBookRecordControler>(aData);
    // An unregistered code throws ECCMNoPageClass from GetCCMBookClass, and RunForm passes that on
    // to the caller.
    controller->LoadEBook(GetCCMBookClass(nCode).Create(nullptr, nullptr, nullptr));
    return controller;
}

std::optional<QByteArray> Golden(int nCode)
{
    // The code is padded to two digits, so code 7 reads form07.trace. A missing or unreadable file
    // gives nullopt and leaves the failure to the caller.
    QFile file(QStringLiteral(FIRE_FORM_GOLDENS_DIR "/form%1.trace").arg(nCode, 2, 10, QLatin1Char('0')));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

std::vector<TEBookTraceLine> Inputs(const std::vector<TEBookTraceLine> &aLines)
{
    std::vector<TEBookTraceLine> inputs;
    for (const TEBookTraceLine &line : aLines) {
        // A line with Seq 0 or below is not an input.
        if (!line.PageBreak && line.Seq > 0)
            inputs.push_back(line);
    }
    return inputs;
}

std::vector<QString> Anchors(const std::vector<TEBookTraceLine> &aLines)
{
    // Slot 0 stays empty, so anchors[n] belongs to number n.
    std::vector<QString> anchors(1); // numbers start at 1
    QString anchor;
    for (const TEBookTraceLine &line : aLines) {
        if (line.PageBreak)
            continue;
        // The anchor is updated before the Seq check, so a numbered bordered label anchors to its
        // own text.
        if (line.Op == ebook::TEBookOp::LabelText || line.Op == ebook::TEBookOp::BorderLabel)
            anchor = line.Text;
        if (line.Seq > 0) {
            // Grows to the largest number seen, so numbers out of order still land in place. Seq 5
            // on a three-slot vector grows it to six; any skipped slot stays an empty string.
            anchors.resize(std::max(anchors.size(), std::size_t(line.Seq) + 1));
            anchors[std::size_t(line.Seq)] = line.Op == ebook::TEBookOp::CheckBox ? line.Text : anchor;
        }
    }
    return anchors;
}

namespace {

// Returns the first match in trace order, or null.
const TEBookTraceLine *lineAt(const std::vector<TEBookTraceLine> &aLines, ebook::TEBookOp aOp, int x, int y)
{
    for (const TEBookTraceLine &line : aLines)
        if (!line.PageBreak && line.Op == aOp && line.X == x && line.Y == y)
            return &line;
    return nullptr;
}

std::string codePoints(const QString &aText)
{
    std::string out;
    // Each code point becomes U+ with at least four hex digits, separated by spaces: "ab" gives
    // "U+0061 U+0062".
    for (const char32_t c : aText.toUcs4()) {
        char buf[12];
        std::snprintf(buf, sizeof buf, "%s%04X", out.empty() ? "U+" : " U+", unsigned(c));
        out += buf;
    }
    return out;
}

} // namespace

void CheckCaptions(std::span<const TCaptionAt> aCaptions)
{
    for (const TCaptionAt &c : aCaptions) {
        const auto page = RunForm(c.Form);
        const TEBookTraceLine *line = lineAt(page->Lines(), c.Op, c.X, c.Y);
        const std::string where = "form " + std::to_string(c.Form) + " " + OpName(c.Op).toStdString() + " at ("
            + std::to_string(c.X) + ", " + std::to_string(c.Y) + ")";
        // The ASSERT ends this call at the first missing control, so later rows of the table go
        // unchecked.
        ASSERT_NE(line, nullptr) << where;
        // Both sides are compared as code-point lists, so a failure shows exactly which character
        // differs.
        EXPECT_EQ(codePoints(line->Text), codePoints(QString::fromUtf16(c.Text))) << where;
        EXPECT_EQ(line->Font.Size, c.Points) << where;
        // A width of 0 in the table means the width is not checked.
        if (c.Width != 0) {
            EXPECT_EQ(line->Width, c.Width) << where;
        }
    }
}

std::string FirstDifference(int nCode, const QByteArray &aActual, const QByteArray &aGolden)
{
    const QList<QByteArray> actual = aActual.split('\n');
    const QList<QByteArray> golden = aGolden.split('\n');
    qsizetype i = 0;
    // Stops at the first differing line, or at the shorter length when one trace is a prefix of
    // the other.
    while (i < actual.size() && i < golden.size() && actual[i] == golden[i])
        ++i;
    std::string out =
        "form " + std::to_string(nCode) + " parts from its golden trace at line " + std::to_string(i + 1) + ":\n";
    for (qsizetype k = std::max<qsizetype>(0, i - 5); k < i; ++k)
        out += "    " + golden[k].toStdString() + "\n";
    out += "  golden: " + (i < golden.size() ? golden[i].toStdString() : std::string("(end)")) + "\n";
    out += "  page:   " + (i < actual.size() ? actual[i].toStdString() : std::string("(end)")) + "\n";
    return out;
}

} // namespace formtest
