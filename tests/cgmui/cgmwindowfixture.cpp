#include "cgmwindowfixture.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>

#include "filings/board/pcboardform.h"
#include "library/data/basegencds.h"
#include "library/files.h"
#include "reports/coderep.h"
#include "reports/reportunits.h"
#include "support/sqltext.h"
#include "ui/everror.h"
#include "ui/evmessages.h"
#include "ui/evpagecontrol.h"

namespace cgmui {

QString demoId(int n)
{
    return QStringLiteral("{0C6D0000-5EED-4C9A-8F00-%1}").arg(n, 12, 10, QLatin1Char('0'));
}

std::string id(int n)
{
    return demoId(n).toStdString();
}

QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

namespace {

// Deletes ask the script; refused rows are kept pending ("略過") and their messages recorded.
class ScriptedPrompts : public DataSetPrompts
{
public:
    explicit ScriptedPrompts(QStringList &refusals) : m_refusals(refusals) {}
    bool ConfirmDelete() override { return AskDelete(); }
    platform::data::ReconcileAction ResolveReconcileError(platform::data::ReconcileError &error) override
    {
        m_refusals << error.message;
        return platform::data::ReconcileAction::Skip;
    }

private:
    QStringList &m_refusals;
};

class RecordingViewer : public ReportViewer
{
public:
    explicit RecordingViewer(QList<QList<ShownText>> &shown) : m_shown(shown) {}
    void Show(const TCodeRep &report, QWidget *) override
    {
        QList<ShownText> texts;
        for (const auto &page : report.Pages())
            for (const auto &band : page->Bands())
                for (const auto &memo : band->Memos())
                    texts.append({reports::mmFromUnits(memo->Top), reports::mmFromUnits(memo->Left),
                                  reports::mmFromUnits(memo->Width), reports::mmFromUnits(memo->Height), memo->Text,
                                  memo->Style, int(memo->HAlign), int(memo->VAlign)});
        m_shown.append(texts);
    }

private:
    QList<QList<ShownText>> &m_shown;
};

class RecordingShell : public ShellOpener
{
public:
    explicit RecordingShell(QStringList &urls) : m_urls(urls) {}
    bool openDocument(const QString &) override { return true; }
    bool openUrl(const QUrl &url) override
    {
        m_urls << url.toString();
        return true;
    }
    bool startProgram(const QString &, const QStringList &) override { return false; }

private:
    QStringList &m_urls;
};

QDateTime wholeSeconds(QDateTime t)
{
    const QTime time = t.time();
    t.setTime(QTime(time.hour(), time.minute(), time.second()));
    return t;
}

} // namespace

CgmWindowTest::CgmWindowTest() : clock(wholeSeconds(QDateTime::currentDateTime()))
{
    m_prompts = DataSetPrompts::install(std::make_unique<ScriptedPrompts>(refusals));
    m_viewer = ReportViewer::install(std::make_unique<RecordingViewer>(reports));
    m_shell = SetShellOpener(std::make_unique<RecordingShell>(openedUrls));
    SetTempFileOpener(
        [this](const QString &path) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            openedFiles.append({QFileInfo(path).fileName(), file.readAll(), path});
            return true;
        },
        std::chrono::milliseconds(0));
    cgm.seedDemo();
    server.start();
}

CgmWindowTest::~CgmWindowTest()
{
    form.reset();
    probe::settle();
    SetTempFileOpener([](const QString &path) { return ShellOpenFile(path); });
    SetShellOpener(std::move(m_shell));
    ReportViewer::install(std::move(m_viewer));
    DataSetPrompts::install(std::move(m_prompts));
    SetDebugMarkerPath(QString());
    everror::setHandler({});
}

TMainForm &CgmWindowTest::main()
{
    if (form)
        return *form;
    FrameConfig c;
    c.baseUrl = QString::fromStdString(server.baseUrl()) + QStringLiteral("/");
    c.arguments = QStringList{QStringLiteral("fire-client")};
    c.programDir = folder.path();
    c.markerPath = folder.filePath(QStringLiteral("diagnostic"));
    form = std::make_unique<TMainForm>(c, steps);
    EXPECT_TRUE(form->AfterConstruction());
    form->SetModuleOpener(TMainForm::FirePrevention, [] { TMainForm::ShowMDIForm<TCGMQuery>(CGMQuery); });
    form->SetModuleOpener(TMainForm::Bulletin, [] { TMainForm::ShowMDIForm<TPCBoardForm>(PCBoardForm); });
    form->show();
    probe::settle();
    return *form;
}

TCGMQuery &CgmWindowTest::window()
{
    main().MenuButton(TMainForm::FirePrevention)->trigger();
    probe::settle();
    if (!CGMQuery)
        throw probe::Error(QStringLiteral("the fire-prevention window did not open"));
    return *CGMQuery;
}

TCGMFrame &CgmWindowTest::openCase(const QString &key)
{
    TCGMQuery &w = window();
    w.pcPage->setCurrentIndex(0);
    w.ReadCaseList();
    if (!w.cdCGMList->Locate(QStringLiteral("CGMID"), key))
        throw probe::Error(QStringLiteral("case %1 is not listed").arg(key));
    probe::trigger(&w, QStringLiteral("編輯案件"));
    auto *frame = qobject_cast<TCGMFrame *>(w.FrameOf(key));
    if (!frame)
        throw probe::Error(QStringLiteral("case %1 has no open editor").arg(key));
    return *frame;
}

QStringList CgmWindowTest::listedKeys()
{
    QStringList keys;
    TBaseGenCDS *list = CGMQuery->cdCGMList;
    for (int i = 0; i < list->RecordCount(); ++i) {
        platform::data::DataSet::RowReader row(*list->ClientDataSet(), i);
        keys << list->FieldByName(QStringLiteral("CGMID")).asString();
    }
    return keys;
}

QString CgmWindowTest::addCase(int n, int kind, const char *status, const char *name)
{
    const QString key = demoId(n);
    sql("INSERT INTO CGM (CGMID, CGMSTATUS, CGMKIND, CGMNAME, CDCUSERID, ISHISTORY) VALUES ('" + key.toStdString() +
        "', '" + status + "', '" + std::to_string(kind) + "', '" + name + "', '" + kDemoUser + "', '0')");
    return key;
}

std::string CgmWindowTest::value(const std::string &query)
{
    return sqltext::value(server.database().lock().handle(), query);
}

std::string CgmWindowTest::caseValue(const QString &key, const char *column)
{
    return value(std::string("SELECT ") + column + " FROM CGM WHERE CGMID = '" + key.toStdString() + "'");
}

} // namespace cgmui
