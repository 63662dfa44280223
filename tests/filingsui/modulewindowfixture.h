#pragma once

// One filing module's windows against the in-process reference server over HTTP on loopback:
// the module `M` (moduletraits.h) with its demo data (two users' cases in every status) under a
// main window logged in as the demo user, its menu entries opening what the program's do; in
// the diagnostic mode where the module's entry is shown only there.

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QFile>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <string>

#include "filingwindowfixture.h"
#include "library/ui/evpagecontrol.h"
#include "library/window/frames.h"
#include "moduletraits.h"
#include "tests/filings/modulelist.h"

namespace filingui {

// The typed tests' names: the module's table code.
struct ByCode {
    template <class M>
    static std::string GetName(int)
    {
        return M::code;
    }
};

template <class M>
class ModuleWindowTest : public FilingWindowTest
{
protected:
    using Query = typename M::Query;
    using Frame = typename M::Frame;

    ModuleWindowTest()
    {
        serverModule.seedDemo();
        server.start();
        if (M::diagnostic)
            setDiagnostic(true);
    }

    // The module's demo case numbered `n`.
    static std::string id(int n) { return demoKey(M::group, n); }
    static QString demoId(int n) { return QString::fromStdString(id(n)); }
    // The keys of the demo cases numbered `numbers`, sorted.
    static QStringList ids(std::initializer_list<int> numbers)
    {
        QStringList out;
        for (int n : numbers)
            out << demoId(n);
        out.sort();
        return out;
    }

    // The main window, its menu holding the module's entry: the program's entries, and those of
    // a module the program does not list after them.
    TMainForm &menu()
    {
        TMainForm &m = main();
        if (!m.MenuButton(M::entry)) {
            std::vector<TModuleEntry> entries = ModuleEntries();
            for (TModuleEntry &e : M::menuEntries())
                entries.push_back(std::move(e));
            m.SetModuleEntries(std::move(entries));
        }
        return m;
    }

    // The module's window, opened from its menu entry.
    Query &window()
    {
        menu().MenuButton(M::entry)->trigger();
        probe::settle();
        if (!M::window())
            throw probe::Error(QStringLiteral("%1 did not open").arg(QString::fromUtf8(M::what)));
        return *M::window();
    }

    // Makes `key` the list's current row (it must be listed).
    void select(const QString &key)
    {
        Query &w = window();
        if (!M::list(w)->Locate(keyColumn(), key))
            throw probe::Error(QStringLiteral("case %1 is not listed").arg(key));
        probe::settle();
    }

    // Reads the list, goes to `key` and opens its tab; the editor on it.
    Frame &openCase(const QString &key)
    {
        Query &w = window();
        w.pcPage->setCurrentIndex(0);
        w.ReadCaseList();
        select(key);
        probe::trigger(&w, QStringLiteral("編輯案件"));
        auto *frame = qobject_cast<Frame *>(w.FrameOf(key));
        if (!frame)
            throw probe::Error(QStringLiteral("case %1 has no open editor").arg(key));
        return *frame;
    }

    // The list's keys in order.
    QStringList listedKeys()
    {
        QStringList keys;
        TBaseGenCDS *list = M::list(*M::window());
        for (int i = 0; i < list->RecordCount(); ++i) {
            platform::data::DataSet::RowReader row(*list->ClientDataSet(), i);
            keys << list->FieldByName(keyColumn()).asString();
        }
        return keys;
    }

    // A new case through the list's button: the dialog, once `look` has seen it, has the boxes
    // `clicks` clicked in order and is confirmed; the boxes ticked then, by name, sorted.
    QStringList tickNewCase(const QStringList &clicks, const std::function<void(QDialog *)> &look = {})
    {
        Query &w = window();
        QStringList ticked;
        auto guard = probe::whenModal([&](QDialog *shown) {
            if (look)
                look(shown);
            for (const QString &box : clicks)
                shown->findChild<QAbstractButton *>(box)->click();
            probe::settle();
            for (QAbstractButton *box : shown->findChildren<QAbstractButton *>())
                if (box->objectName().startsWith(QStringLiteral("cb")) && box->isChecked())
                    ticked << box->objectName();
            probe::trigger(shown, QStringLiteral("確認"));
        });
        probe::trigger(&w, QString::fromUtf8(M::newCase));
        ticked.sort();
        return ticked;
    }

    // Expects the case a new-case dialog has just stored to be open in the current tab, the
    // module's editor on it, captioned by the name's placeholder, and stored as being edited with
    // the requested items `kind`, the session's owner and that placeholder; its key, empty when
    // the tab holds no case or no editor.
    QString expectNewCaseTab(int kind)
    {
        Query &w = *M::window();
        const QString key = TabSheetID(w.pcPage->currentWidget());
        if (key.size() != 38) {
            ADD_FAILURE() << "the current tab holds no case: " << key.toStdString();
            return {};
        }
        const std::string code = M::code;
        EXPECT_EQ(caseValue(key, (code + "STATUS").c_str()), "編輯中");
        EXPECT_EQ(caseValue(key, (code + "KIND").c_str()), std::to_string(kind));
        EXPECT_EQ(caseValue(key, "CDCUSERID"), kDemoUser);
        EXPECT_EQ(caseValue(key, (code + "NAME").c_str()), "場所名稱");
        EXPECT_EQ(w.pcPage->tabText(w.pcPage->currentIndex()), QStringLiteral("場所名稱"));
        if (!qobject_cast<Frame *>(w.FrameOf(key))) {
            ADD_FAILURE() << "case " << key.toStdString() << " has no editor";
            return {};
        }
        return key;
    }

    // A case of the demo user made on the server: its number, requested items, status and name.
    QString addCase(int n, int kind, const char *status = "編輯中", const char *name = "測試場所")
    {
        const std::string key = id(n);
        const std::string code = M::code;
        sql("INSERT INTO " + code + " (" + code + "ID, " + code + "STATUS, " + code + "KIND, " + code
            + "NAME, CDCUSERID, ISHISTORY) VALUES ('" + key + "', '" + status + "', '" + std::to_string(kind) + "', '"
            + name + "', '" + kDemoUser + "', '0')");
        return QString::fromStdString(key);
    }

    // The stored value of the case's `column` (an SQL expression over its row), as text.
    std::string caseValue(const QString &key, const char *column)
    {
        const std::string code = M::code;
        return value(std::string("SELECT ") + column + " FROM " + code + " WHERE " + code + "ID = '" + key.toStdString()
                     + "'");
    }

    // The diagnostic marker of the main window, made or removed before it is built.
    void setDiagnostic(bool on)
    {
        QFile marker(folder.filePath(QStringLiteral("diagnostic")));
        if (on)
            marker.open(QIODevice::WriteOnly);
        else
            marker.remove();
    }

    typename M::ServerModule serverModule{server};

private:
    static QString keyColumn() { return QString::fromLatin1(M::code) + QStringLiteral("ID"); }
};

} // namespace filingui
