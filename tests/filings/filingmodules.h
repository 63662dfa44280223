#pragma once

// Each filing module's entry in the table the server-side typed suites read: its data set
// classes, demo cases, nested sets and lookups, so that one typed test runs against each module's
// server. What differs between the modules is a value here, never a branch in a test. Which
// modules the suites run over is the one list, modulelist.h.

#include <map>
#include <vector>

#include "filingfixture.h"
#include "filings/cgm/cgmdatasets.h"
#include "filings/cgm/cgmmodule.h"
#include "filings/chm/chmdatasets.h"
#include "filings/chm/chmmodule.h"
#include "filings/cim/cimdatasets.h"
#include "filings/cim/cimmodule.h"
#include "filings/cjm/cjmdatasets.h"
#include "filings/cjm/cjmmodule.h"
#include "server/filings/cgm.h"
#include "server/filings/chm.h"
#include "server/filings/cim.h"
#include "server/filings/cjm.h"
#include "tests/support/utf8.h"

namespace filingmodules {

using fireserver::filings::CaseTables;

using filingtest::kDemoUser;
using filingtest::kOtherUser;

// The nested sets a case set was made with, by nested field name.
using NestedByName = std::map<QString, TServerGenCDS *>;

// What a module's case shape gives the tests: its set types (the shape's own), its nested sets
// besides the attachments by name, and its attachment rows.
template <class Shape>
struct ShapedModule : Shape {
    using CasePlain = typename Shape::CasePlain;

    static NestedByName rows(CasePlain *c)
    {
        const std::vector<TBaseGenCDS *> sets = Shape::Nested::list(Shape::Nested::make(c));
        const std::vector<platform::data::Field *> fields = Shape::Nested::fields(c);
        NestedByName byName;
        for (std::size_t i = 0; i < sets.size(); ++i)
            byName[fields[i]->fieldName()] = sets[i];
        return byName;
    }
    template <class T>
    static T *attachments(CasePlain *c)
    {
        return TBaseGenCDS::CreateByDataSetField<T>(c, c->*Shape::attachments);
    }
};

// Fire-prevention management: its own lookups (training institutions, districts, the bulletin
// board) in place of the squads, the returned and archived demo cases further on, eight
// requested items whose names take a wider column, and attachment kinds the grid hides.
struct Cgm : ShapedModule<filings::cgm::CaseShape> {
    using Module = fireserver::filings::CgmModule;
    static constexpr bool hazardous = false;

    static constexpr const char *code = "CGM";
    static constexpr int group = 0;
    static QString kindNames(qint64 kind) { return filings::cgm::kinds().names(kind); }
    static constexpr int editing = 1, applying = 2, received = 3, accepted = 4, returned = 6, archived = 7;
    static constexpr int otherEditing = 11, otherAccepted = 12;
    static constexpr int currentAttachment = 101, archivedAttachment = 107;
    static constexpr qint64 demoKinds = 1 | 2 | 4 | 8 | 16 | 32 | 128;
    static constexpr qint64 allKinds = 255;
    static constexpr int kindNameWidth = 20;
    static constexpr bool attachmentKindNameShown = false;

    // The read-only lookups besides the attachment kinds: their providers and their tables.
    template <class Session>
    static std::vector<TServerGenCDS *> lookups(Session &s)
    {
        return {s.template make<TFireTrainOfficeCDS>(), s.template make<TA02CDS>(), s.template make<TPCBoradCDS>()};
    }
    static std::vector<std::string> lookupProviders() { return {"pFireTrainOffice", "pA02", "pPCBorad"}; }
    static std::vector<std::string> lookupTables() { return {"A02", "FIRETRAINOFFICE", "PCBORAD"}; }
    // The list's columns that its conditions may name (every plain one but the owner), and
    // columns of the case they may not.
    static std::vector<std::string> conditionColumns(const CaseTables &t)
    {
        return {t.key,     t.status,  t.kind,        t.applyDate, t.name,  "A02",
                t.address, t.manager, t.receiptDate, t.memo,      t.result};
    }
    static std::vector<std::string> otherColumns(const CaseTables &t) { return {t.owner, t.squad}; }
    // The squad is the department's to set; its name stays out of the change logs.
    static constexpr bool applicantChoosesSquad = false;
    static constexpr bool squadNameSent = false;
    // A case is filed from its editor, which keeps a returned case's reason; the guard also
    // judges the case's own rows, a brigade training here (the rows' table and nested set).
    static constexpr bool filesFromList = false;
    static constexpr const char *guardRows = "CGMFIRE2", *guardNested = "qCGMFire2";
    static void addGuardRow(TServerGenCDS &training)
    {
        training.Append();
        training.FieldByName(u("TYEAR")).setValue(2024);
        training.FieldByName(u("TSEQ")).setValue(u("上半年"));
        training.FieldByName(u("TDATE")).setValue(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        training.Post();
    }
};

// The hazardous-materials modules share their lookup, the squads (each module's own class).
template <class Module>
struct HazardLookups {
    static constexpr bool hazardous = true;
    template <class Session>
    static std::vector<TServerGenCDS *> lookups(Session &s)
    {
        return {s.template make<typename Module::Squads>()};
    }
    static std::vector<std::string> lookupProviders() { return {"pS203"}; }
    static std::vector<std::string> lookupTables() { return {}; }
    static constexpr int kindNameWidth = 16;
    static constexpr bool attachmentKindNameShown = true;
    // The list's conditions may name the status, the receipt date, the name and the address.
    static std::vector<std::string> conditionColumns(const CaseTables &t)
    {
        return {t.status, t.receiptDate, t.name, t.address};
    }
    static std::vector<std::string> otherColumns(const CaseTables &t)
    {
        return {t.key, t.kind, t.applyDate, t.manager, t.owner, t.result};
    }
    static constexpr bool applicantChoosesSquad = true;
    // The squad's name travels with a changed case; the server does not keep it.
    static constexpr bool squadNameSent = true;
    // A case is filed from the list; the guard's matrix needs no rows besides attachments.
    static constexpr bool filesFromList = true;
    static constexpr const char *guardRows = nullptr, *guardNested = nullptr;
    static void addGuardRow(TServerGenCDS &) {}
};

struct Chm : HazardLookups<Chm>, ShapedModule<filings::chm::CaseShape> {
    using Module = fireserver::filings::ChmModule;

    static constexpr const char *code = "CHM";
    static constexpr int group = 1;
    static QString kindNames(qint64 kind) { return CHMKindNames(kind); }
    // The module's demo: a case in each status, the other user's two cases, an attachment with
    // current contents and one archived.
    static constexpr int editing = 1, applying = 2, received = 3, accepted = 4, returned = 5, archived = 6;
    static constexpr int otherEditing = 11, otherAccepted = 12;
    static constexpr int currentAttachment = 101, archivedAttachment = 107;
    // The requested items of the demo user's cases together: every group of the editor.
    static constexpr qint64 demoKinds = 1 | 2 | 4 | 8 | 16 | 128 | 512 | 1024 | 2048 | 4096;
    // Every bit the kind field holds.
    static constexpr qint64 allKinds = 8191;
};

struct Cim : HazardLookups<Cim>, ShapedModule<filings::cim::CaseShape> {
    using Module = fireserver::filings::CimModule;

    static constexpr const char *code = "CIM";
    static constexpr int group = 2;
    static QString kindNames(qint64 kind) { return CIMKindNames(kind); }
    static constexpr int editing = 1, applying = 2, received = 3, accepted = 4, returned = 5, archived = 6;
    static constexpr int otherEditing = 11, otherAccepted = 12;
    static constexpr int currentAttachment = 101, archivedAttachment = 107;
    static constexpr qint64 demoKinds = 1 | 2 | 4 | 8;
    static constexpr qint64 allKinds = 255;
};

struct Cjm : HazardLookups<Cjm>, ShapedModule<filings::cjm::CaseShape> {
    using Module = fireserver::filings::CjmModule;

    static constexpr const char *code = "CJM";
    static constexpr int group = 3;
    static QString kindNames(qint64 kind) { return CJMKINDNAME(kind); }
    static constexpr int editing = 1, applying = 2, received = 3, accepted = 4, returned = 5, archived = 6;
    static constexpr int otherEditing = 11, otherAccepted = 12;
    static constexpr int currentAttachment = 101, archivedAttachment = 107;
    static constexpr qint64 demoKinds = 1;
    static constexpr qint64 allKinds = 255;
};

template <class M>
class FilingTest : public filingtest::FilingServerTest<typename M::Module, typename M::Connection, typename M::Base>
{
protected:
    using Session =
        typename filingtest::FilingServerTest<typename M::Module, typename M::Connection, typename M::Base>::Session;

    // Every row of the module's tables and its lookups as text: to show that nothing changed.
    std::string dump()
    {
        std::string out =
            filingtest::FilingServerTest<typename M::Module, typename M::Connection, typename M::Base>::dump();
        return out + servertest::ServerTest::dump(M::lookupTables());
    }

    static QString code() { return QString::fromLatin1(M::code); }
    static QString demoId(int n) { return filingtest::demoId(M::group, n); }
    static std::string id(int n) { return demoId(n).toStdString(); }
    // The module's field or table named by the code and `suffix`: f("NAME") is "CHMNAME".
    static QString f(const char *suffix) { return code() + QLatin1String(suffix); }
    static std::string t(const char *suffix) { return std::string(M::code) + suffix; }
    // The names built on the code's first two letters: two("R") is the record "CHR", two("ADATE")
    // the apply date "CHADATE".
    static std::string two(const char *suffix) { return std::string(M::code).substr(0, 2) + suffix; }

    // A case with its nested sets and attachments; `key` set, not opened.
    struct OpenCase {
        typename M::Case *set;
        NestedByName rows;
        typename M::Atts *atts;
    };
    static OpenCase makeCase(Session &s, const QString &key)
    {
        auto *one = s.template make<typename M::Case>();
        one->Params().byName(f("ID")).value = key;
        return {one, M::rows(one), M::template attachments<typename M::Atts>(one)};
    }
    // Appends an attachment row `key` named `name` to the open case; the case is left to apply.
    static void addAttachment(const OpenCase &c, const QString &key, const char *name)
    {
        c.atts->Append();
        c.atts->FieldByName(f("ATTSGUID")).setValue(key);
        c.atts->FieldByName(f("ATTSNAME")).setValue(u(name));
        c.atts->Post();
    }

    static typename M::List *listOf(Session &s, const QStringList &fragments)
    {
        auto *list = s.template make<typename M::List>();
        for (const QString &fragment : fragments)
            list->AddSqlParam(fragment);
        list->Open();
        return list;
    }
    // Contents stored through "p<code>Files", as the editor stores a file before its row.
    void upload(Session &s, const QString &key, const QByteArray &bytes)
    {
        auto *files = s.template make<typename M::Files>();
        files->Params().byName(f("ATTSGUID")).value = key;
        files->Open();
        files->Append();
        files->FieldByName(f("ATTSGUID")).setValue(key);
        files->FieldByName(f("FILE")).setValue(bytes);
        files->Post();
        ASSERT_EQ(files->ApplyUpdates(0), 0);
        delete files;
    }
};

// Names the typed tests by module.
struct ModuleName {
    template <class M>
    static std::string GetName(int)
    {
        return M::code;
    }
};

} // namespace filingmodules
