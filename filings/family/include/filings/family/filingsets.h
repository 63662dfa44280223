#pragma once

#include <QString>
#include <cassert>
#include <initializer_list>
#include <vector>

#include "filings/family/checks.h"
#include "filings/family/fielddefs.h"
#include "filings/family/kinds.h"
#include "filings/family/receiptcells.h"
#include "library/remotedata/basegencds.h"

// The data sets every filing module declares the same way, with the module's names: the field
// rows of the attachment rows, their contents, the attachment kinds, the department's record,
// the squads and the hazardous-materials modules' list and case, and the calculated fields of
// the extended sets. A module's class lists its fields under its own names; the family says
// what they are.
namespace filings {

// One persistent field as a module's field table gives it.
struct FieldRow {
    QString name;
    platform::data::FieldType type = platform::data::FieldType::String;
    int size = 0;                 // String: code-page-950 bytes
    int precision = 0, scale = 0; // Bcd
    FieldAttributes attributes = {};
};

FieldRow textField(const QString &name, int size, FieldAttributes attributes = {});
FieldRow bcdField(const QString &name, int precision, FieldAttributes attributes = {}, int scale = 0);
FieldRow stampField(const QString &name, FieldAttributes attributes = {});
FieldRow memoField(const QString &name, FieldAttributes attributes = {});
FieldRow blobField(const QString &name, FieldAttributes attributes = {});
FieldRow nestedField(const QString &name);

// Display formats of the time stamps.
inline const QString kDateTimeFormat = QStringLiteral("yyyy/mm/dd hh:nn");
inline const QString kDateFormat = QStringLiteral("yyyy/mm/dd");

// The rows of the sets of the module with the code `code` ("CHM"):
// attachment rows: <code>ATTSGUID, <code>ID, <code>ATTSKIND, <code>ATTSKINDNAME (not sent),
// <code>ATTSNAME, XSIZE and YSIZE (not sent, hidden);
std::vector<FieldRow> attachmentFields(const QString &code);
// contents, current or archived: <code>ATTSGUID (key), <code>FILE;
std::vector<FieldRow> contentFields(const QString &code);
// attachment kinds: <code>ATTSKIND, <code>ATTSKINDNAME, <code>KIND, <code>MUST;
std::vector<FieldRow> kindFields(const QString &code, int kindPrecision, int kindNameSize);
// the record, named after the code's first two letters: <xx>RNO, USERNAME, <xx>ADATE, <xx>RDATE,
// S203NAME;
std::vector<FieldRow> recordFields(const QString &code);
// the squads: S203, S203NAME, S203TEL, S203ADDR;
std::vector<FieldRow> squadFields();
// the staff rows of the hazardous-materials modules (supervisors, inspectors, technicians), in
// the order of `names`: the case's key <code>ID, UDATE, PASSDATE, an ID number (CID or
// <code>MANID), UNAME, UJOBS, TEL, EMAIL, PASSID;
std::vector<FieldRow> staffFields(const QString &code, std::initializer_list<const char *> names);
// the hazardous-materials modules' list (11 fields) and the case's fields up to the owner (12).
std::vector<FieldRow> hazardousListFields(const QString &code, int kindPrecision);
std::vector<FieldRow> hazardousCaseHeadFields(const QString &code, int kindPrecision);
// What follows the head in the flammable-gas and existing-legal cases: PDATE "提報日期" and the
// hidden ISHISTORY "已歸檔".
std::vector<FieldRow> reportDateAndArchiveFields();

// A module's data set base with the family's way of adding fields.
template <class Base>
class TFilingCDS : public Base
{
public:
    using Base::Base;

protected:
    using Field = platform::data::Field;

    // Adds the rows' fields in order, each into the next of `targets`.
    template <class... Targets>
    void AddFields(const std::vector<FieldRow> &rows, Targets *&...targets)
    {
        assert(rows.size() == sizeof...(targets));
        std::size_t i = 0;
        ((targets = AddRow(rows.at(i++))), ...);
    }

    Field *AddRow(const FieldRow &r)
    {
        using platform::data::FieldType;
        Field *f = r.type == FieldType::Bcd ? this->AddBCDField(r.name, r.precision, r.scale)
            : r.type == FieldType::DataSet  ? this->AddDataSetField(r.name)
                                            : this->AddField(r.name, r.type, r.size);
        return describe(f, r.attributes);
    }
};

// The fire squads ("pS203") on the module's base: each hazardous module's data unit has its
// own TS203CDS, this class made on its base.
template <class ModuleBase>
class TS203CDSOf : public TFilingCDS<ModuleBase>
{
public:
    using TFilingCDS<ModuleBase>::TFilingCDS;
    platform::data::Field *S203 = nullptr, *S203NAME = nullptr, *S203TEL = nullptr, *S203ADDR = nullptr;

protected:
    void DefineDataSet() override
    {
        this->ClientDataSet()->setProviderName(QStringLiteral("pS203"));
        this->AddFields(squadFields(), S203, S203NAME, S203TEL, S203ADDR);
    }
};

// The calculated kind text `name` (size 200, display width `width`, the display label of
// `kind`) right after `kind`, which is hidden, filled with `names` of `kind` on every
// calculation of a row.
platform::data::Field *addKindNames(TServerGenCDS &set, platform::data::Field *kind, const QString &name, int width,
                                    QString (*names)(qint64));

// The calculated file size `name` ("檔案大小", width 10, "##,###,##0"): XSIZE when above 0,
// else YSIZE.
platform::data::Field *addFileSize(TServerGenCDS &set, const QString &name, platform::data::Field *xsize,
                                   platform::data::Field *ysize);

// A field's value with its display label, as a submission check reads it.
CheckedValue checkedValue(const platform::data::Field *field);
// A field's display label and display text, as a receipt prints it.
LabelledText labelledText(const platform::data::Field *field);

// The rows of an open attachment-kind set in its order, read without moving its current row:
// the kind's code, name, requested items (null stays null) and whether it is required (1).
std::vector<AttachmentKindRow> kindRows(const TServerGenCDS &kinds, const platform::data::Field *code,
                                        const platform::data::Field *name, const platform::data::Field *requests,
                                        const platform::data::Field *must);

// The rows of an open attachment set in its order, read without moving its current row: the
// file's name, its kind's code, its size and, when the set carries it, its kind's name.
std::vector<AttachmentRow> attachmentRows(const TServerGenCDS &atts, const platform::data::Field *name,
                                          const platform::data::Field *kind, const platform::data::Field *size,
                                          const platform::data::Field *kindName = nullptr);

} // namespace filings
