// Pictures of the four filing modules for a person to look at: for each module its list window,
// the editor of a case that shows several of its groups, and the acceptance receipt of a
// received case, its prepared page drawn at print resolution. It checks nothing.
//   fire_filings_shot OUTDIR
// The in-process reference server serves the demo data; the main window is logged in as the
// demo user, in the diagnostic mode (the existing-legal entry is on the menu).
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>

#include "filings/cgm/cgmdatasets.h"
#include "filings/cgm/ui/cgmquery.h"
#include "filings/chm/chmdatasets.h"
#include "filings/chm/ui/chmquery.h"
#include "filings/cim/cimdatasets.h"
#include "filings/cim/ui/cimquery.h"
#include "filings/cjm/cjmdatasets.h"
#include "filings/cjm/ui/cjmquery.h"
#include "filings/ui/hazardquery.h"
#include "fireserver/filings/cgm.h"
#include "fireserver/filings/chm.h"
#include "fireserver/filings/cim.h"
#include "fireserver/filings/cjm.h"
#include "fireserver/filings/demoseeder.h"
#include "fireserver/server.h"
#include "frame/main/application.h"
#include "reports/coderep.h"
#include "reports/prepared.h"
#include "reports/preview.h"
#include "support/shotprogram.h"
#include "ui/evaction.h"
#include "ui/eveditors.h"
#include "ui/evpagecontrol.h"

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

struct Shot {
    const char *name; // the pictures' first word
    TMainForm::Module entry;
    std::function<TFilingQuery *()> window;
    std::function<TBaseGenCDS *()> list;
    const char *key; // the key column
    int group;       // the module's number in the demo keys
    int editorCase, receiptCase;
};

void shoot(TMainForm &form, PageWriter &writer, const QDir &out, const Shot &s)
{
    const QString base = out.filePath(QString::fromLatin1(s.name) + QLatin1Char('-'));
    form.MenuButton(s.entry)->trigger();
    settle();
    TFilingQuery *w = s.window ? s.window() : nullptr;
    if (!w) {
        std::fprintf(stderr, "%s: no module window\n", s.name);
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
        const QString key = QString::fromStdString(fireserver::filings::DemoSeeder::id(s.group, n));
        const bool found = s.list()->Locate(QString::fromLatin1(s.key), key);
        settle();
        if (!found)
            std::fprintf(stderr, "%s: demo case %d is not listed\n", s.name, n);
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
            {"cgm", TMainForm::FirePrevention, [] { return static_cast<TFilingQuery *>(CGMQuery.data()); },
             [] { return static_cast<TBaseGenCDS *>(CGMQuery->cdCGMList); }, "CGMID", 0, 1, 4},
            {"chm", TMainForm::PublicHazard, [] { return static_cast<TFilingQuery *>(CHMQuery.data()); },
             [] { return static_cast<TBaseGenCDS *>(CHMQuery->cdCHMList); }, "CHMID", 1, 1, 3},
            {"cim", TMainForm::HighPressureGas, [] { return static_cast<TFilingQuery *>(CIMQuery.data()); },
             [] { return static_cast<TBaseGenCDS *>(CIMQuery->cdCIMList); }, "CIMID", 2, 1, 3},
            {"cjm", TMainForm::ExistingLegal, [] { return static_cast<TFilingQuery *>(CJMQuery.data()); },
             [] { return static_cast<TBaseGenCDS *>(CJMQuery->cdCJMList); }, "CJMID", 3, 1, 3},
        };
        for (const Shot &s : modules)
            shoot(form, *pages, out, s);
        form.close();
        settle();
    }
    ReportViewer::install(std::move(previous));
    return status;
}
