/*
 * Handles the result of applying pending row changes to a server. refusedRows maps the server's
 * per-row errors to apply entries by id, and its result feeds both reconcile and mergeAccepted, so
 * it must run first. reconcile asks a resolver what to do with each refused row and writes any
 * corrected values back into the row. mergeAccepted folds accepted rows into local state, and
 * serverValues rebuilds a row as the server reports it. Entry ids start at 1, and entry 0 is never
 * treated as a row.
 */
#include "reconcile.h"

#include <algorithm>

namespace platform::data::detail {

namespace {

UpdateKind updateKind(DeltaOp op)
{
    switch (op) {
    case DeltaOp::Insert:
        return UpdateKind::Insert;
    case DeltaOp::Delete:
        return UpdateKind::Delete;
    default:
        // Any operation other than insert or delete is reported as a modification.
        return UpdateKind::Modify;
    }
}

// Builds the resolver's view of one refused row. Fields that are null or nested data sets are
// skipped. When the row has no original values, as with an insert, the old values equal the new
// ones. Server values are converted by column type, and names unknown to the layout are dropped.
ReconcileError describe(const ApplyEntry &entry, const RowError &error)
{
    ReconcileError info;
    info.dataSet = entry.owner;
    info.message = error.message;
    info.kind = updateKind(entry.op);
    const Row &row = *entry.row;
    for (std::size_t i = 0; i < entry.fields.size(); ++i) {
        const Field *f = entry.fields[i];
        if (!f || f->dataType() == FieldType::DataSet)
            continue;
        const QVariant now = unpackOne(*entry.layout, row.values, int(i));
        info.newValues.emplace_back(f->fieldName(), now);
        info.oldValues.emplace_back(f->fieldName(),
                                    row.original.isEmpty() ? now : unpackOne(*entry.layout, row.original, int(i)));
    }
    info.hasCurrent = error.hasCurrent;
    for (const auto &[name, value] : error.current) {
        const int column = entry.layout->indexOf(name);
        if (column >= 0)
            info.current.emplace_back(name, fromWire(value, entry.layout->columns[std::size_t(column)].type));
    }
    return info;
}

// Only names that match a column with a field are written, each through normalized, so a
// correction that does not convert throws DataError. The whole row is repacked afterwards.
void writeCorrected(const ApplyEntry &entry, const ReconcileError &info)
{
    Values values = unpack(*entry.layout, entry.row->values);
    for (const auto &[name, value] : info.corrected) {
        const int column = entry.layout->indexOf(name);
        const Field *f = column >= 0 ? entry.fields[std::size_t(column)] : nullptr;
        if (f)
            values[std::size_t(column)] = f->normalized(value);
    }
    entry.row->values = pack(*entry.layout, values);
}

} // namespace

// Ids that are 0 or out of range are ignored, and when an id repeats, the last error wins. The map
// points into result.errors, so result must outlive it. A failed commit with no per-row errors
// throws.
Refusals refusedRows(const ApplyResult &result, const ApplyEntries &entries)
{
    Refusals refused;
    for (const RowError &e : result.errors) {
        if (e.id > 0 && e.id < int(entries.size()))
            refused[e.id] = &e;
    }
    if (!result.committed && refused.empty())
        throw DataError(QString::fromLatin1(text::ApplyNotCommitted));
    return refused;
}

Resolutions reconcile(const ApplyEntries &entries, const ApplyResult &result, const Refusals &refused,
                      const Resolver &resolver)
{
    Resolutions actions;
    bool aborted = false;
    // Walks errors in server order, so a repeated id asks the resolver again and the later answer
    // replaces the earlier one.
    for (const RowError &e : result.errors) {
        if (!refused.count(e.id))
            continue;
        // After the first Abort, the remaining refused rows are marked Abort without asking the
        // resolver.
        if (aborted) {
            actions[e.id] = ReconcileAction::Abort;
            continue;
        }
        const ApplyEntry &entry = entries[std::size_t(e.id)];
        ReconcileError info = describe(entry, e);
        // With no resolver, every refused row is skipped.
        const ReconcileAction action = resolver ? resolver(info) : ReconcileAction::Skip;
        actions[e.id] = action;
        if (action == ReconcileAction::Abort)
            aborted = true;
        if (action == ReconcileAction::Correct)
            writeCorrected(entry, info);
    }
    return actions;
}

void mergeAccepted(ApplyEntries &entries, const ApplyResult &result, const Refusals &refused)
{
    // Built from the result's tokens so that lookups by id are fast; with repeated ids, the range
    // constructor keeps the first token.
    const std::map<int, QByteArray> tokens(result.tokens.begin(), result.tokens.end());
    // Walks ids from the highest down to 1, skipping refused rows and entries with no change.
    for (std::size_t id = entries.size() - 1; id >= 1; --id) {
        ApplyEntry &entry = entries[id];
        if (refused.count(int(id)) || entry.op == DeltaOp::None)
            continue;
        Row *row = entry.row.get();
        if (entry.op == DeltaOp::Delete) {
            row->status = RowStatus::Unchanged; // the data set counts its changes again
            RowList &list = *entry.list;
            list.erase(std::remove_if(list.begin(), list.end(), [row](const RowPtr &r) { return r.get() == row; }),
                       list.end());
            continue;
        }
        // The row takes the server's new token only when one was sent for this id.
        if (auto it = tokens.find(int(id)); it != tokens.end())
            row->token.assign(it->second.constData(), std::size_t(it->second.size()));
        // Clearing the original and marking the row unchanged means it no longer counts as a
        // pending change.
        row->original.clear();
        row->status = RowStatus::Unchanged;
    }
}

// Starts from the row's pre-edit values, or its current values when there is no original, then
// overlays each value the server reported for a known column; unknown names are ignored.
Values serverValues(const ApplyEntry &entry, const RowError &error)
{
    const Layout &layout = *entry.layout;
    Values current = unpack(layout, entry.row->original.isEmpty() ? entry.row->values : entry.row->original);
    for (const auto &[name, value] : error.current) {
        const int column = layout.indexOf(name);
        if (column >= 0)
            current[std::size_t(column)] = fromWire(value, layout.columns[std::size_t(column)].type);
    }
    return current;
}

} // namespace platform::data::detail
