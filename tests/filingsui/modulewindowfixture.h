#pragma once

// One filing module's windows against the in-process reference server over HTTP on loopback:
// the module `M` (moduletraits.h) with its demo data (two users' cases in every status) under a
// main window logged in as the demo user, its menu entries opening what the program's do; in
// the diagnostic mode where the module's entry is shown only there.

#include <QAction>
#include <QFile>
#include <QStringList>

#include <initializer_list>
#include <string>

#include "filingwindowfixture.h"
#include "moduletraits.h"
#include "ui/evpagecontrol.h"

namespace filingui {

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

    // The module's window, opened from its menu entry.
    Query &window()
    {
        main().MenuButton(M::entry)->trigger();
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

    // A case of the demo user made on the server: its number, requested items, status and name.
    QString addCase(int n, int kind, const char *status = "編輯中", const char *name = "測試場所")
    {
        const std::string key = id(n);
        const std::string code = M::code;
        sql("INSERT INTO " + code + " (" + code + "ID, " + code + "STATUS, " + code + "KIND, " + code
            + "NAME, CDCUSERID, ISHISTORY) VALUES ('" + key + "', '" + status + "', '" + std::to_string(kind)
            + "', '" + name + "', '" + kDemoUser + "', '0')");
        return QString::fromStdString(key);
    }

    // The stored value of the case's `column` (an SQL expression over its row), as text.
    std::string caseValue(const QString &key, const char *column)
    {
        const std::string code = M::code;
        return value(std::string("SELECT ") + column + " FROM " + code + " WHERE " + code + "ID = '"
                     + key.toStdString() + "'");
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
