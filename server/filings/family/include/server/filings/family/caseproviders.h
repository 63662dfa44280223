#pragma once

#include <string>
#include <vector>

#include "server/core/server.h"
#include "server/filings/family/casetables.h"
#include "server/filings/family/guard.h"
#include "server/providers/columns.h"
#include "server/providers/module.h"

// The providers every filing module declares the same way, built from its CaseTables: the case
// list and the case with its nested rows (guarded by the case's status), the attachment rows
// with the sizes of their contents, the contents current and archived, the attachment kinds and
// the department's record. A module adds its own columns and row sets, not code.
namespace fireserver::filings {

// The column short forms every module's declaration uses.
using providers::bcd;
using providers::blob;
using providers::computed;
using providers::condition;
using providers::guid;
using providers::memo;
using providers::readOnly;
using providers::serverOnly;
using providers::stamp;
using providers::text;

// The join that names a case's or a record's squad as "S.S203NAME".
inline constexpr const char *kSquadJoin = "LEFT JOIN S203 S ON S.S203 = M.S203";

// Rows of `table` under the case ("qCHMMan"), linked and keyed by the case's key: one row per
// case when the table's key is the case's key, any number when it is not (each change then
// finds its row by the row's token).
providers::NestedSet caseRows(const CaseTables &t, std::string name, std::string table,
                              std::vector<providers::Column> columns);

// "q<code>Atts": key, case key, kind, the kind's name (joined), file name, and the byte
// lengths of the current contents (stored by the case's owner) and the archived ones.
providers::NestedSet attachmentRows(const CaseTables &t);

// What a module declares beyond the family's: its list and case columns in the client's
// order, the case's nested sets in order (attachmentRows among them), and its kinds' column
// sizes.
struct CaseProviders {
    std::vector<providers::Column> list;        // "p<code>List"; the conditions' columns marked
    std::string listOrder;                      // "M.CGADATE DESC"
    std::vector<providers::Column> caseColumns; // "p<code>"
    std::vector<providers::NestedSet> nested;
    StatusRules rules;
    int kindPrecision = 3; // the kinds' "<code>KIND"
    int kindNameSize = 14; // the kinds' "<code>ATTSKINDNAME"
};

// Declares "p<code>List", "p<code>", "p<code>Files", "pH_<code>Files", "p<code>AttsKind" and
// the record's "p<two letters>R", with the sweep of contents whose row never came.
void declareCaseProviders(providers::DataModule &module, const CaseTables &t, const CaseProviders &p);

// Creates, when missing, the tables every module keeps the same way: attachment rows, their
// contents current and archived, the department's records and the attachment kinds.
void createSharedTables(Server &server, const CaseTables &t);

// The list and the case of the three hazardous-materials modules: the same columns, named
// after the module. The list's conditions may name the status, the receipt date, the name and
// the address.
std::vector<providers::Column> hazardousList(const CaseTables &t, int kindPrecision);
// The case's columns up to the owner; the module's own follow.
std::vector<providers::Column> hazardousCaseHead(const CaseTables &t, int kindPrecision);
// The hazardous modules' list and case head, cases being edited listed first and then the
// latest applications, the status guard with the reason of a return that clients may only
// clear; the module adds the rest of its case's columns and its nested sets.
CaseProviders hazardousProviders(const CaseTables &t, int kindPrecision);
// What follows the head in the flammable-gas and existing-legal cases: the report date and the
// archive mark.
std::vector<providers::Column> reportDateAndArchive(const CaseTables &t);

} // namespace fireserver::filings
