// Applying the change log of a tree of data sets to its provider, and reconciling the rows
// the provider refused.
#include <algorithm>
#include <map>

#include "platform/data/dataset.h"
#include "row.h"

namespace platform::data {

using detail::Layout;
using detail::Row;
using detail::RowList;
using detail::RowPtr;
using detail::RowStatus;

struct DataSet::ApplyEntry {
    RowPtr row; // kept alive: merging or reverting one row may free the list of another
    RowList *list = nullptr;
    const Layout *layout = nullptr;
    std::vector<Field *> fields; // storage fields of the set the row belongs to
    DataSet *owner = nullptr;    // the data set that shows such rows (for the resolver)
    DeltaOp op = DeltaOp::None;
};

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

// Fields that describe rows of `layout`: the set's own fields, or for rows no set shows,
// plain fields with the default flags made from the columns (kept alive by `spare`).
std::vector<Field *> DataSet::storageFields(int, const Layout &layout) const
{
    std::vector<Field *> out(layout.columns.size(), nullptr);
    for (const auto &f : m_fields) {
        if (f->isData() && f->m_slot >= 0 && f->m_slot < int(out.size()))
            out[std::size_t(f->m_slot)] = f.get();
    }
    return out;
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

    std::vector<ApplyEntry> entries(1);           // ids start at 1
    std::vector<std::unique_ptr<DataSet>> spares; // field sets for nested rows no set shows

    std::function<DeltaRow(const RowPtr &, RowList &, const Layout &, DataSet *)> build =
        [&](const RowPtr &rowPtr, RowList &list, const Layout &layout, DataSet *owner) {
            Row &row = *rowPtr;
            const std::vector<Field *> fields = owner->storageFields(0, layout);
            DeltaRow d;
            d.id = int(entries.size());
            switch (row.status) {
            case RowStatus::Inserted:
                d.op = DeltaOp::Insert;
                break;
            case RowStatus::Modified:
                d.op = DeltaOp::Update;
                break;
            case RowStatus::Deleted:
                d.op = DeltaOp::Delete;
                break;
            case RowStatus::Unchanged:
                d.op = DeltaOp::None;
                break;
            }
            entries.push_back({rowPtr, &list, &layout, fields, owner, d.op});
            d.token = row.token;
            const bool hasOriginal = !row.original.isEmpty();
            for (std::size_t i = 0; i < fields.size(); ++i) {
                const Field *f = fields[i];
                if (!f || f->m_type == FieldType::DataSet)
                    continue;
                const ProviderFlags flags = f->m_flags;
                const QVariant now = detail::unpackOne(layout, row.values, int(i));
                const QVariant old = hasOriginal ? detail::unpackOne(layout, row.original, int(i)) : now;
                if (d.op == DeltaOp::Insert) {
                    if ((flags & pfInUpdate) && !isNull(now))
                        d.values.emplace_back(f->m_name, detail::toWire(now, f->m_type));
                    continue;
                }
                if (d.op == DeltaOp::None)
                    continue;
                if (flags & pfInKey)
                    d.key.emplace_back(f->m_name, detail::toWire(old, f->m_type));
                if (d.op == DeltaOp::Update && differs(old, now, f->m_type)) {
                    if ((flags & pfInWhere) && !(flags & pfInKey) && comparableInWhere(f->m_type))
                        d.old.emplace_back(f->m_name, detail::toWire(old, f->m_type));
                    if (flags & pfInUpdate)
                        d.values.emplace_back(f->m_name, detail::toWire(now, f->m_type));
                }
            }
            for (std::size_t ordinal = 0; ordinal < row.nested.size(); ++ordinal) {
                RowList &nested = row.nested[ordinal];
                std::vector<RowPtr> changed;
                for (const RowPtr &r : nested) {
                    if (subtreeChanged(*r))
                        changed.push_back(r);
                }
                if (changed.empty())
                    continue;
                std::stable_sort(changed.begin(), changed.end(), [](const RowPtr &a, const RowPtr &b) {
                    return earliestChange(*a) < earliestChange(*b);
                });
                const Layout &nestedLayout = *layout.nestedLayouts[ordinal];
                DataSet *child = owner->childFor(int(ordinal));
                if (!child) {
                    auto spare = std::make_unique<DataSet>();
                    spare->m_layout = layout.nestedLayouts[ordinal];
                    spare->bindFields();
                    child = spare.get();
                    spares.push_back(std::move(spare));
                }
                std::vector<DeltaRow> rows;
                for (const RowPtr &r : changed)
                    rows.push_back(build(r, nested, nestedLayout, child));
                d.nested.emplace_back(layout.columns[std::size_t(layout.nestedColumn[ordinal])].name, std::move(rows));
            }
            return d;
        };

    ApplyRequest request;
    request.provider = m_providerName;
    request.maxErrors = maxErrors;
    {
        std::vector<RowPtr> changed;
        for (const RowPtr &r : m_ownRows) {
            if (subtreeChanged(*r))
                changed.push_back(r);
        }
        std::stable_sort(changed.begin(), changed.end(),
                         [](const RowPtr &a, const RowPtr &b) { return earliestChange(*a) < earliestChange(*b); });
        for (const RowPtr &r : changed)
            request.delta.push_back(build(r, m_ownRows, *m_layout, this));
    }
    if (request.delta.empty())
        return 0;

    const ApplyResult result = m_provider->apply(request);

    std::map<int, const RowError *> refused;
    for (const RowError &e : result.errors) {
        if (e.id > 0 && e.id < int(entries.size()))
            refused[e.id] = &e;
    }
    // A server that commits nothing names the rows it refused; an answer that does neither
    // cannot be reconciled. Nothing is merged, the change log stays as it was.
    if (!result.committed && refused.empty())
        throw DataError(QString::fromLatin1(text::ApplyNotCommitted));

    // Reconcile first: the resolver sees rows as they were sent.
    std::map<int, ReconcileAction> actions;
    bool aborted = false;
    for (const RowError &e : result.errors) {
        if (!refused.count(e.id))
            continue;
        if (aborted) {
            actions[e.id] = ReconcileAction::Abort;
            continue;
        }
        const ApplyEntry &entry = entries[std::size_t(e.id)];
        ReconcileError info;
        info.dataSet = entry.owner;
        info.message = e.message;
        info.kind = entry.op == DeltaOp::Insert ? UpdateKind::Insert
            : entry.op == DeltaOp::Delete       ? UpdateKind::Delete
                                                : UpdateKind::Modify;
        for (std::size_t i = 0; i < entry.fields.size(); ++i) {
            const Field *f = entry.fields[i];
            if (!f || f->m_type == FieldType::DataSet)
                continue;
            const QVariant now = detail::unpackOne(*entry.layout, entry.row->values, int(i));
            info.newValues.emplace_back(f->m_name, now);
            info.oldValues.emplace_back(
                f->m_name,
                entry.row->original.isEmpty() ? now : detail::unpackOne(*entry.layout, entry.row->original, int(i)));
        }
        info.hasCurrent = e.hasCurrent;
        for (const auto &[name, value] : e.current) {
            const int column = entry.layout->indexOf(name);
            if (column >= 0)
                info.current.emplace_back(name,
                                          detail::fromWire(value, entry.layout->columns[std::size_t(column)].type));
        }
        const ReconcileAction action = m_resolver ? m_resolver(info) : ReconcileAction::Skip;
        actions[e.id] = action;
        if (action == ReconcileAction::Abort)
            aborted = true;
        if (action == ReconcileAction::Correct) {
            detail::Values values = detail::unpack(*entry.layout, entry.row->values);
            for (const auto &[name, value] : info.corrected) {
                const int column = entry.layout->indexOf(name);
                const Field *f = column >= 0 ? entry.fields[std::size_t(column)] : nullptr;
                if (f)
                    values[std::size_t(column)] = f->normalized(value);
            }
            entry.row->values = detail::pack(*entry.layout, values);
        }
    }

    if (result.committed) {
        std::map<int, QByteArray> tokens(result.tokens.begin(), result.tokens.end());
        // Merge every accepted row, deepest first so that removed rows do not outlive lists.
        for (std::size_t id = entries.size() - 1; id >= 1; --id) {
            ApplyEntry &entry = entries[id];
            if (refused.count(int(id)) || entry.op == DeltaOp::None)
                continue;
            Row *row = entry.row.get();
            if (entry.op == DeltaOp::Delete) {
                row->status = RowStatus::Unchanged; // counted again below
                detail::RowList &list = *entry.list;
                list.erase(std::remove_if(list.begin(), list.end(), [row](const RowPtr &r) { return r.get() == row; }),
                           list.end());
                continue;
            }
            if (auto it = tokens.find(int(id)); it != tokens.end())
                row->token = it->second;
            row->original.clear();
            row->status = RowStatus::Unchanged;
        }
    }

    // Refused rows: what the resolver chose (rows the server rolled back stay pending).
    for (const auto &[id, action] : actions) {
        ApplyEntry &entry = entries[std::size_t(id)];
        const RowError &error = *refused[id];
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
            const Layout &layout = *entry.layout;
            detail::Values current =
                detail::unpack(layout, entry.row->original.isEmpty() ? entry.row->values : entry.row->original);
            for (const auto &[name, value] : error.current) {
                const int column = layout.indexOf(name);
                if (column >= 0)
                    current[std::size_t(column)] = detail::fromWire(value, layout.columns[std::size_t(column)].type);
            }
            const QByteArray packed = detail::pack(layout, current);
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

    recountChanges();
    rebuildView(true);
    ++m_generation;
    notifyReset();
    for (DataSet *child : m_children)
        child->rebind();
    return std::max(result.errorCount, int(refused.size()));
}

} // namespace platform::data
