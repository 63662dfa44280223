// Applying the change log of a tree of data sets to its provider, and reconciling the rows
// the provider refused.
#include <algorithm>
#include <map>

#include "platform/data/dataset.h"
#include "reconcile.h"
#include "row.h"

namespace platform::data {

using detail::ApplyEntry;
using detail::ApplyPlan;
using detail::Layout;
using detail::Row;
using detail::RowList;
using detail::RowPtr;
using detail::RowStatus;

namespace {

bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

bool differs(const QVariant &a, const QVariant &b, FieldType type)
{
    if (isNull(a) || isNull(b))
        return isNull(a) != isNull(b);
    switch (type) {
    case FieldType::DateTime:
    case FieldType::TimeStamp:
        return a.toDateTime() != b.toDateTime();
    case FieldType::Blob:
    case FieldType::Graphic:
        return a.toByteArray() != b.toByteArray();
    case FieldType::Integer:
        return a.toLongLong() != b.toLongLong();
    case FieldType::Float:
        return a.toDouble() != b.toDouble();
    case FieldType::Boolean:
        return a.toBool() != b.toBool();
    default:
        return a.toString() != b.toString();
    }
}

bool comparableInWhere(FieldType type)
{
    return type != FieldType::Memo && type != FieldType::Blob && type != FieldType::Graphic
        && type != FieldType::DataSet;
}

bool subtreeChanged(const Row &row)
{
    if (row.status != RowStatus::Unchanged)
        return true;
    for (const RowList &list : row.nested) {
        for (const RowPtr &r : list) {
            if (subtreeChanged(*r))
                return true;
        }
    }
    return false;
}

quint64 earliestChange(const Row &row)
{
    quint64 seq = row.status != RowStatus::Unchanged ? row.changeSeq : ~0ull;
    for (const RowList &list : row.nested) {
        for (const RowPtr &r : list)
            seq = std::min(seq, earliestChange(*r));
    }
    return seq;
}

// The rows of a list that carry a change in their subtree, in the order they were changed.
std::vector<RowPtr> changedInOrder(const RowList &list)
{
    std::vector<RowPtr> changed;
    for (const RowPtr &r : list) {
        if (subtreeChanged(*r))
            changed.push_back(r);
    }
    std::stable_sort(changed.begin(), changed.end(),
                     [](const RowPtr &a, const RowPtr &b) { return earliestChange(*a) < earliestChange(*b); });
    return changed;
}

DeltaOp deltaOp(RowStatus status)
{
    switch (status) {
    case RowStatus::Inserted:
        return DeltaOp::Insert;
    case RowStatus::Modified:
        return DeltaOp::Update;
    case RowStatus::Deleted:
        return DeltaOp::Delete;
    case RowStatus::Unchanged:
        break;
    }
    return DeltaOp::None;
}

} // namespace

DataSet *DataSet::childFor(int ordinal) const
{
    for (DataSet *child : m_children) {
        if (child->m_nestedField && child->m_nestedField->m_slot >= 0 && m_layout
            && m_layout->nestedOrdinal[std::size_t(child->m_nestedField->m_slot)] == ordinal)
            return child;
    }
    return nullptr;
}

// This set's data fields by the storage column of `layout` (null where it has none). For rows
// no set shows, the set is a spare one whose fields were made from the columns with the
// default flags.
std::vector<Field *> DataSet::storageFields(const Layout &layout) const
{
    std::vector<Field *> out(layout.columns.size(), nullptr);
    for (const auto &f : m_fields) {
        if (f->isData() && f->m_slot >= 0 && f->m_slot < int(out.size()))
            out[std::size_t(f->m_slot)] = f.get();
    }
    return out;
}

// One row of the delta with its nested changes; this set's fields describe the row.
DeltaRow DataSet::deltaFor(const RowPtr &rowPtr, RowList &list, const Layout &layout, ApplyPlan &plan)
{
    Row &row = *rowPtr;
    const std::vector<Field *> fields = storageFields(layout);
    DeltaRow d;
    d.id = int(plan.entries.size());
    d.op = deltaOp(row.status);
    plan.entries.push_back({rowPtr, &list, &layout, fields, this, d.op});
    d.token = QByteArray(row.token.data(), qsizetype(row.token.size()));
    // Only the values the delta carries are unpacked: a row of a long list changes in one
    // or two fields, and its other fields are told unchanged by their stored bytes.
    const QByteArray &original = row.original.isEmpty() ? row.values : row.original;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Field *f = fields[i];
        if (!f || f->m_type == FieldType::DataSet || d.op == DeltaOp::None)
            continue;
        const int column = int(i);
        const ProviderFlags flags = f->m_flags;
        if (d.op == DeltaOp::Insert) {
            if (!(flags & pfInUpdate))
                continue;
            const QVariant now = detail::unpackOne(layout, row.values, column);
            if (!isNull(now))
                d.values.emplace_back(f->m_name, detail::toWire(now, f->m_type));
            continue;
        }
        const bool key = (flags & pfInKey) != 0;
        // A float's bytes can be equal and its values not (NaN): floats are compared as values.
        const bool changed = d.op == DeltaOp::Update
            && (f->m_type == FieldType::Float || !detail::sameStored(layout, original, row.values, column));
        if (!key && !changed)
            continue;
        const QVariant old = detail::unpackOne(layout, original, column);
        if (key)
            d.key.emplace_back(f->m_name, detail::toWire(old, f->m_type));
        if (!changed)
            continue;
        const QVariant now = detail::unpackOne(layout, row.values, column);
        if (differs(old, now, f->m_type)) {
            if ((flags & pfInWhere) && !key && comparableInWhere(f->m_type))
                d.old.emplace_back(f->m_name, detail::toWire(old, f->m_type));
            if (flags & pfInUpdate)
                d.values.emplace_back(f->m_name, detail::toWire(now, f->m_type));
        }
    }
    for (std::size_t ordinal = 0; ordinal < row.nested.size(); ++ordinal) {
        RowList &nested = row.nested[ordinal];
        const std::vector<RowPtr> changed = changedInOrder(nested);
        if (changed.empty())
            continue;
        const Layout &nestedLayout = *layout.nestedLayouts[ordinal];
        DataSet *child = childFor(int(ordinal));
        if (!child) {
            auto spare = std::make_unique<DataSet>();
            spare->m_layout = layout.nestedLayouts[ordinal];
            spare->bindFields();
            child = spare.get();
            plan.spares.push_back(std::move(spare));
        }
        std::vector<DeltaRow> rows;
        for (const RowPtr &r : changed)
            rows.push_back(child->deltaFor(r, nested, nestedLayout, plan));
        d.nested.emplace_back(layout.columns[std::size_t(layout.nestedColumn[ordinal])].name, std::move(rows));
    }
    return d;
}

// The delta of the whole change log: changed rows in the order of their first change.
void DataSet::planApply(ApplyPlan &plan)
{
    plan.request.provider = m_providerName;
    for (const RowPtr &r : changedInOrder(m_ownRows))
        plan.request.delta.push_back(deltaFor(r, m_ownRows, *m_layout, plan));
}

// Refused rows: what the resolver chose (rows the server rolled back stay pending).
void DataSet::resolveRefused(ApplyPlan &plan, const std::map<int, ReconcileAction> &actions,
                             const std::map<int, const RowError *> &refused)
{
    for (const auto &[id, action] : actions) {
        ApplyEntry &entry = plan.entries[std::size_t(id)];
        const RowError &error = *refused.at(id);
        switch (action) {
        case ReconcileAction::Skip:
        case ReconcileAction::Abort:
        case ReconcileAction::Correct:
            break;
        case ReconcileAction::Cancel:
            revertRow(*entry.list, entry.row.get(), entry.op != DeltaOp::Update);
            break;
        case ReconcileAction::Refresh:
        case ReconcileAction::Merge: {
            if (!error.hasCurrent) {
                if (action == ReconcileAction::Refresh)
                    revertRow(*entry.list, entry.row.get(), entry.op != DeltaOp::Update);
                break;
            }
            const QByteArray packed = detail::pack(*entry.layout, detail::serverValues(entry, error));
            if (action == ReconcileAction::Refresh) {
                entry.row->values = packed;
                entry.row->original.clear();
                entry.row->status = RowStatus::Unchanged;
            } else {
                entry.row->original = packed;
                if (entry.row->status == RowStatus::Inserted)
                    entry.row->status = RowStatus::Modified;
            }
            break;
        }
        }
    }
}

int DataSet::applyUpdates(int maxErrors)
{
    DataSet &top = root();
    if (&top != this)
        return top.applyUpdates(maxErrors);
    requireActive();
    postPendingTree();
    if (!m_provider || m_providerName.isEmpty())
        throw DataError(QString::fromLatin1(text::NoProvider));

    ApplyPlan plan;
    plan.request.maxErrors = maxErrors;
    planApply(plan);
    if (plan.request.delta.empty())
        return 0;

    const ApplyResult result = m_provider->apply(plan.request);
    // Nothing is merged from an answer that cannot be reconciled: the change log stays whole.
    const detail::Refusals refused = detail::refusedRows(result, plan.entries);
    // Reconcile first: the resolver sees rows as they were sent.
    const detail::Resolutions actions = detail::reconcile(plan.entries, result, refused, m_resolver);
    if (result.committed)
        detail::mergeAccepted(plan.entries, result, refused);
    resolveRefused(plan, actions, refused);

    recountChanges();
    rebuildView(true);
    ++m_generation;
    notifyReset();
    for (DataSet *child : m_children)
        child->rebind();
    return std::max(result.errorCount, int(refused.size()));
}

} // namespace platform::data
