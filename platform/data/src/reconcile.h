#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/data/dataset.h"
#include "row.h"

// The steps of an apply after the provider answered, apart from the data set that sent it:
// which rows were refused, what the resolver chose for each, and the merge of the accepted
// rows into the change log. They work on the rows the delta was built from, so they can be
// driven from a hand-made answer.
namespace platform::data::detail {

// One row of the delta, by its id, and where it lives.
struct ApplyEntry {
    RowPtr row; // kept alive: merging or reverting one row may free the list of another
    RowList *list = nullptr;
    const Layout *layout = nullptr;
    std::vector<Field *> fields; // storage fields of the set the row belongs to, by column
    DataSet *owner = nullptr;    // the data set that shows such rows (for the resolver)
    DeltaOp op = DeltaOp::None;
};

// Entry 0 is unused: delta ids start at 1.
using ApplyEntries = std::vector<ApplyEntry>;

// A delta ready to send, and the rows it names.
struct ApplyPlan {
    ApplyRequest request;
    ApplyEntries entries = ApplyEntries(1);
    std::vector<std::unique_ptr<DataSet>> spares; // field sets for nested rows no set shows
};

// Refused rows by delta id; ids the client never sent are not listed.
using Refusals = std::map<int, const RowError *>;
using Resolutions = std::map<int, ReconcileAction>;

// The refused rows of an answer. Throws when the server committed nothing and names no row
// it refused: such an answer cannot be reconciled and the change log must stay as it was.
Refusals refusedRows(const ApplyResult &result, const ApplyEntries &entries);

// Asks the resolver about each refused row in the order of the answer, showing it as it was
// sent with the server's current values. After an Abort every remaining row is Abort without
// asking. A Correct writes the resolver's values (normalised by their fields) into the row.
// No resolver: every row is skipped.
Resolutions reconcile(const ApplyEntries &entries, const ApplyResult &result, const Refusals &refused,
                      const Resolver &resolver);

// Takes every accepted row of a committed answer into the data: inserted rows get their new
// tokens, changed rows lose their originals, deleted rows leave their lists. Deepest rows go
// first so that no removed row outlives its list. Refused rows are left as they are.
void mergeAccepted(ApplyEntries &entries, const ApplyResult &result, const Refusals &refused);

// The row as the server holds it: the row's original values (its values when it has none)
// overwritten by the server's current values the layout knows.
Values serverValues(const ApplyEntry &entry, const RowError &error);

} // namespace platform::data::detail
