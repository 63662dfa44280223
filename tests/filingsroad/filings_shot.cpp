// Pictures of the four filing modules for a person to look at: for each module its list window,
// the editor of a case that shows several of its groups, and the acceptance receipt of a
// received case, its prepared page drawn at print resolution. It checks nothing.
//   fire_filings_shot OUTDIR
// The in-process reference server serves the demo data; the main window is logged in as the
// demo user, in the diagnostic mode (the existing-legal entry is on the menu).
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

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
#include "filings/family/ui/hazardquery.h"
#include "server/filings/cgm.h"
#include "server/filings/chm.h"
#include "server/filings/cim.h"
#include "server/filings/cjm.h"
#include "server/filings/family/demoseeder.h"
#include "server/core/server.h"
#include "frame/main/application.h"
#include "frame/main/mainform.h"
#include "frame/main/startup.h"
#include "library/dataui/reconciledialog.h"
#include "app/openers/moduleopeners.h"
#include "library/reports/core/coderep.h"
#include "library/reports/core/prepared.h"
#include "library/reports/preview.h"
#include "library/ui/evaction.h"
#include "library/ui/eveditors.h"
#include "library/ui/evlook.h"
#include "library/ui/evpagecontrol.h"

namespace {

constexpr double kPrintDpi = 300;

// Logs in as the demo user through the window's own service, as the card login ends.
class DemoLogin : public StartupSteps
{
public:
    bool CheckAutoUpdate(const QString &) override { return true; }
    bool ExecuteLogin(TMainForm &form) override
    {
        const QString id = QString::fromUtf8(fireserver::filings::kDemoUser);
        form.QorService->Login(id, id.mid(4));
        form.UserInfo = {id, id.mid(4)};
        return true;
    }
};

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
    static void save(const QImage &image, const QString &path)
    {
        if (!image.save(path, "PNG"))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        else
            std::printf("%s\n", qPrintable(path));
    }
};

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

struct Shot {
    const char *name; // the pictures' first word
    TMainForm::Module entry;
    std::function<TFilingQuery *()> window;
    std::function<TBaseGenCDS *()> list;
    const char *key; // the key column
    int group;       // the module's number in the demo keys
    int editorCase, receiptCase;
};

TevAction *action(QWidget *root, const QString &caption)
{
    for (TevAction *a : root->findChildren<TevAction *>())
        if (a->text() == caption)
            return a;
    return nullptr;
}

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
    PageWriter::save(form.grab().toImage(), base + QStringLiteral("list.png"));

    if (locate(s.editorCase, false)) {
        if (TevAction *edit = action(w, QStringLiteral("編輯案件")))
            edit->trigger();
        settle();
        PageWriter::save(form.grab().toImage(), base + QStringLiteral("editor.png"));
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
    QApplication::setQuitOnLastWindowClosed(false);
    evlook::builderStartup();
    InstallDataSetDialogs();
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());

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
    QFile(folder.filePath(QStringLiteral("diagnostic"))).open(QIODevice::WriteOnly);
    FrameConfig config;
    config.baseUrl = QString::fromStdString(server.baseUrl()) + QStringLiteral("/");
    config.arguments = QStringList{QStringLiteral("fire-client")};
    config.programDir = folder.path();
    config.markerPath = folder.filePath(QStringLiteral("diagnostic"));

    auto writer = std::make_unique<PageWriter>();
    PageWriter *pages = writer.get();
    auto previous = ReportViewer::install(std::move(writer));

    DemoLogin login;
    int status = 0;
    {
        TMainForm form(config, login);
        if (!form.AfterConstruction())
            return 1;
        InstallModuleOpeners(form);
        form.show();
        settle();
        const Shot shots[] = {
            {"cgm", TMainForm::FirePrevention, [] { return static_cast<TFilingQuery *>(CGMQuery.data()); },
             [] { return static_cast<TBaseGenCDS *>(CGMQuery->cdCGMList); }, "CGMID", 0, 1, 4},
            {"chm", TMainForm::PublicHazard, [] { return static_cast<TFilingQuery *>(CHMQuery.data()); },
             [] { return static_cast<TBaseGenCDS *>(CHMQuery->cdCHMList); }, "CHMID", 1, 1, 3},
            {"cim", TMainForm::HighPressureGas, [] { return static_cast<TFilingQuery *>(CIMQuery.data()); },
             [] { return static_cast<TBaseGenCDS *>(CIMQuery->cdCIMList); }, "CIMID", 2, 1, 3},
            {"cjm", TMainForm::ExistingLegal, [] { return static_cast<TFilingQuery *>(CJMQuery.data()); },
             [] { return static_cast<TBaseGenCDS *>(CJMQuery->cdCJMList); }, "CJMID", 3, 1, 3},
        };
        for (const Shot &s : shots)
            shoot(form, *pages, out, s);
        form.close();
        settle();
    }
    ReportViewer::install(std::move(previous));
    return status;
}
