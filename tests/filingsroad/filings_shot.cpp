// Pictures of the four filing modules for a person to look at: for each module its list window,
// the editor of a case that shows several of its groups, the acceptance receipt of a received
// case, its prepared page drawn at print resolution, and that case in its tab, read-only. It
// checks nothing.
//   fire_filings_shot OUTDIR
// The in-process reference server serves the demo data; the main window is logged in as the
// demo user, in the diagnostic mode (the existing-legal entry is on the menu).
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include "filings/family/ui/hazardquery.h"
#include "frame/main/application.h"
#include "library/reports/core/coderep.h"
#include "library/reports/core/prepared.h"
#include "library/reports/preview.h"
#include "library/ui/evaction.h"
#include "library/ui/eveditors.h"
#include "library/ui/evpagecontrol.h"
#include "tests/filingsui/moduletraits.h"
#include "server/core/server.h"
#include "tests/support/shotprogram.h"

using shots::action;
using shots::save;
using shots::settle;

namespace {

constexpr double kPrintDpi = 300;

// Draws every receipt shown as the page it prints on.
class PageWriter : public ReportViewer
{
public:
    QString next;
    void Show(const TCodeRep &report, QWidget *) override
    {
        const reports::PreparedReport pages = reports::prepareReport(report);
        if (pages.pages.empty() || next.isEmpty())
            return;
        const reports::PreparedPage &page = pages.pages.front();
        QImage image(QSize(int(page.paper.width() / 25.4 * kPrintDpi), int(page.paper.height() / 25.4 * kPrintDpi)),
                     QImage::Format_RGB32);
        image.setDotsPerMeterX(int(kPrintDpi / 0.0254));
        image.setDotsPerMeterY(int(kPrintDpi / 0.0254));
        image.fill(Qt::white);
        QPainter painter(&image);
        reports::renderPage(page, painter, kPrintDpi);
        painter.end();
        save(image, next);
        next.clear();
    }
};

// A module's pictures: its list, the editor of demo case `editorCase`, the receipt of demo case
// `receiptCase`, in files named after its code ("chm-list.png").
struct Shot {
    filingui::ModuleEntry module;
    int editorCase, receiptCase;
};

void shoot(TMainForm &form, PageWriter &writer, const QDir &out, const Shot &s)
{
    const filingui::ModuleEntry &m = s.module;
    const QString name = QString::fromLatin1(m.code).toLower();
    const QString base = out.filePath(name + QLatin1Char('-'));
    form.MenuButton(m.entry)->trigger();
    settle();
    TFilingQuery *w = m.window();
    if (!w) {
        std::fprintf(stderr, "%s: no module window\n", qPrintable(name));
        return;
    }
    w->showMaximized();
    settle();

    const auto read = [&](bool received) {
        // The diagnostic mode starts the name filter with "TEST"; the demo cases have other names.
        if (auto *hazard = qobject_cast<THazardQuery *>(w)) {
            hazard->edIsClosed->setChecked(received);
            hazard->edCAMName->clear();
        } else if (auto *fire = qobject_cast<TCGMQuery *>(w); fire && fire->edCGMName) {
            fire->edCGMName->clear();
        }
        w->pcPage->setCurrentIndex(0);
        w->ReadCaseList();
        settle();
    };
    const auto locate = [&](int n, bool received) {
        read(received);
        const QString key = QString::fromStdString(filingui::demoKey(m.group, n));
        const bool found = m.list()->Locate(QString::fromLatin1(m.code) + QStringLiteral("ID"), key);
        settle();
        if (!found)
            std::fprintf(stderr, "%s: demo case %d is not listed\n", qPrintable(name), n);
        return found;
    };
    read(false);
    save(form.grab().toImage(), base + QStringLiteral("list.png"));

    if (locate(s.editorCase, false)) {
        if (TevAction *edit = action(w, QStringLiteral("編輯案件")))
            edit->trigger();
        settle();
        save(form.grab().toImage(), base + QStringLiteral("editor.png"));
    }
    if (locate(s.receiptCase, true)) {
        writer.next = base + QStringLiteral("receipt.png");
        if (TevAction *receipt = action(w, QStringLiteral("受理單")))
            receipt->trigger();
        settle();
        // The received case in its tab: the read-only view.
        if (TevAction *edit = action(w, QStringLiteral("編輯案件")))
            edit->trigger();
        settle();
        save(form.grab().toImage(), base + QStringLiteral("readonly.png"));
    }
    w->close();
    settle();
}

} // namespace

int main(int argc, char *argv[])
{
    TFireApplication app(argc, argv);
    const std::optional<QDir> dir = shots::start(argc, argv);
    if (!dir)
        return 2;
    const QDir &out = *dir;

    fireserver::Server server;
    fireserver::filings::CgmModule cgm(server);
    fireserver::filings::ChmModule chm(server);
    fireserver::filings::CimModule cim(server);
    fireserver::filings::CjmModule cjm(server);
    for (fireserver::filings::FilingModule *m : {static_cast<fireserver::filings::FilingModule *>(&cgm),
                                                 static_cast<fireserver::filings::FilingModule *>(&chm),
                                                 static_cast<fireserver::filings::FilingModule *>(&cim),
                                                 static_cast<fireserver::filings::FilingModule *>(&cjm)})
        m->seedDemo();
    server.start();

    QTemporaryDir folder;
    const QString marker = folder.filePath(QStringLiteral("diagnostic"));
    QFile(marker).open(QIODevice::WriteOnly);

    auto writer = std::make_unique<PageWriter>();
    PageWriter *pages = writer.get();
    auto previous = ReportViewer::install(std::move(writer));

    shots::DemoLogin login;
    int status = 0;
    {
        const std::unique_ptr<TMainForm> mainForm = shots::openMain(server, login, folder.path(), marker);
        if (!mainForm)
            return 1;
        TMainForm &form = *mainForm;
        const Shot modules[] = {
            {filingui::ModuleEntry::of<filingui::FirePrevention>(), 1, 4},
            {filingui::ModuleEntry::of<filingui::PublicHazard>(), 1, 3},
            {filingui::ModuleEntry::of<filingui::HighPressureGas>(), 1, 3},
            {filingui::ModuleEntry::of<filingui::ExistingLegal>(), 1, 3},
        };
        for (const Shot &s : modules)
            shoot(form, *pages, out, s);
        form.close();
        settle();
    }
    ReportViewer::install(std::move(previous));
    return status;
}
