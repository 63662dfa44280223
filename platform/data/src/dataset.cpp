/*
 * Keeps a table of packed rows in memory with a cursor, an edit buffer and a log of inserted,
 * modified and deleted rows, for sets loaded from a provider, created locally or bound to a nested
 * column of a master set. Rows come from the provider through loadRows, or are created by append;
 * m_view holds the visible, non-deleted rows of m_list, and the cursor m_cur indexes that view.
 * Edits go into m_buffer and reach the packed row only on post. The change count, record ids and
 * change sequence live on the root set, so every nested set shares them. Each cursor move, open or
 * close fans out to nested children (rebind) and link details (masterScrolled), and then to
 * subscribed listeners.
 */
#include "platform/data/dataset.h"

#include <algorithm>

#include "platform/data/decimal.h"
#include "row.h"

namespace platform::data {

using detail::Layout;
using detail::Row;
using detail::RowList;
using detail::RowPtr;
using detail::RowStatus;
using detail::Values;

namespace {

// Builds the field-not-found error text with the missing name filled in.
QString notFound(const QString &name)
{
    return QString::fromLatin1(text::FieldNotFound).arg(name);
}

// Compares two values the way the given field type stores them. Null and invalid count as the
// same, and a null matches only another null. Decimals are compared through their text by
// decimal::compare, so "1.50" and "1.5" can match where a plain string comparison would not.
bool sameValue(const QVariant &a, const QVariant &b, FieldType type)
{
    const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an == bn;
    switch (type) {
    case FieldType::Bcd:
        return decimal::compare(a.toString(), b.toString()) == 0;
    case FieldType::DateTime:
    case FieldType::TimeStamp:
        return a.toDateTime() == b.toDateTime();
    case FieldType::Integer:
        return a.toLongLong() == b.toLongLong();
    case FieldType::Float:
        return a.toDouble() == b.toDouble();
    case FieldType::Boolean:
        return a.toBool() == b.toBool();
    case FieldType::Blob:
    case FieldType::Graphic:
        return a.toByteArray() == b.toByteArray();
    default:
        return a.toString() == b.toString();
    }
}

// Removes every entry of the list that points at the given row. If nothing else holds the row,
// this frees it.
void eraseRow(RowList &list, const Row *row)
{
    list.erase(std::remove_if(list.begin(), list.end(), [row](const RowPtr &r) { return r.get() == row; }), list.end());
}

} // namespace

// ---------------------------------------------------------------- definition

DataSet::DataSet() = default;

// Leaves nested children inactive with an empty view and no list, because their m_list points into
// this set's rows. Link details lose their master pointer, and this set unhooks itself from its
// own master and link master so that neither keeps a pointer to it.
DataSet::~DataSet()
{
    for (DataSet *child : m_children) {
        child->m_master = nullptr;
        child->m_nestedField = nullptr;
        child->m_list = nullptr;
        child->m_view.clear();
        child->m_cur = -1;
        child->m_state = DataSetState::Inactive;
    }
    for (DataSet *detail : m_linkDetails)
        detail->m_linkMaster = nullptr;
    if (m_master)
        std::erase(m_master->m_children, this);
    if (m_linkMaster)
        std::erase(m_linkMaster->m_linkDetails, this);
}

// Names are unique regardless of case, since findField compares case-insensitively. A second "ID"
// next to an existing "id" throws DataError.
Field *DataSet::addField(const QString &name, FieldType type, int size, FieldKind kind)
{
    if (findField(name))
        throw DataError(QString::fromLatin1(text::DuplicateFieldName).arg(name));
    m_fields.push_back(std::make_unique<Field>(*this, name, type, size, kind));
    // Lookup and calculated fields start with every flag cleared.
    if (kind == FieldKind::Lookup)
        m_fields.back()->m_flags = 0;
    if (kind == FieldKind::Calculated)
        m_fields.back()->m_flags = 0;
    return m_fields.back().get();
}

// Reorders the field list only. If after is null or not found, the field goes to the end. A field
// that is not in the list leaves the order unchanged.
void DataSet::moveFieldAfter(Field *field, const Field *after)
{
    auto it = std::find_if(m_fields.begin(), m_fields.end(), [field](const auto &f) { return f.get() == field; });
    if (it == m_fields.end())
        return;
    std::unique_ptr<Field> owned = std::move(*it);
    m_fields.erase(it);
    auto pos = std::find_if(m_fields.begin(), m_fields.end(), [after](const auto &f) { return f.get() == after; });
    m_fields.insert(pos == m_fields.end() ? m_fields.end() : pos + 1, std::move(owned));
}

void DataSet::removeField(Field *field)
{
    // Destroys the Field object. The calculated-value cache is emptied and the generation sentinel
    // forces the next calcValue to recompute.
    std::erase_if(m_fields, [field](const auto &f) { return f.get() == field; });
    m_calcValues.clear();
    m_calcGeneration = ~0ull;
}

// Linear search by name, ignoring case, in field order. Returns null on no match, where
// fieldByName throws.
Field *DataSet::findField(const QString &name) const
{
    for (const auto &f : m_fields) {
        if (f->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    }
    return nullptr;
}

Field &DataSet::fieldByName(const QString &name) const
{
    if (Field *f = findField(name))
        return *f;
    throw DataError(notFound(name));
}

std::vector<Field *> DataSet::fields() const
{
    std::vector<Field *> out;
    out.reserve(m_fields.size());
    for (const auto &f : m_fields)
        out.push_back(f.get());
    return out;
}

// Moves this set to a new master. If the master is already open, the set picks up its rows at
// once.
void DataSet::bindToDataSetField(Field *nestedField)
{
    DataSet *master = &nestedField->dataSet();
    if (m_master)
        std::erase(m_master->m_children, this);
    m_master = master;
    m_nestedField = nestedField;
    master->m_children.push_back(this);
    if (master->active())
        rebind();
}

// A set has at most one link master, so any previous link is dropped first. The two name lists are
// paired by position, and only the shorter length is used later.
void DataSet::setMasterLink(DataSet *master, const QStringList &masterFields, const QStringList &detailFields)
{
    clearMasterLink();
    m_linkMaster = master;
    m_linkMasterFields = masterFields;
    m_linkDetailFields = detailFields;
    if (master)
        master->m_linkDetails.push_back(this);
}

void DataSet::clearMasterLink()
{
    if (m_linkMaster)
        std::erase(m_linkMaster->m_linkDetails, this);
    m_linkMaster = nullptr;
    m_linkMasterFields.clear();
    m_linkDetailFields.clear();
}

// Follows nested-master links up to the top set, which owns the rows and the shared counters. Link
// masters are not followed.
DataSet &DataSet::root()
{
    DataSet *s = this;
    while (s->m_master)
        s = s->m_master;
    return *s;
}

const DataSet &DataSet::root() const
{
    const DataSet *s = this;
    while (s->m_master)
        s = s->m_master;
    return *s;
}

// ---------------------------------------------------------------- structure

void DataSet::setLayout(std::shared_ptr<Layout> layout)
{
    // Rebinding the fields is needed because every field slot is an index into the layout's
    // columns.
    m_layout = std::move(layout);
    bindFields();
}

// Dynamic fields from the previous layout are always discarded. New ones are generated only when
// no data field is declared, so declared data fields take precedence over the layout's column
// list.
void DataSet::bindFields()
{
    std::erase_if(m_fields, [](const auto &f) { return f->m_dynamic; });
    bool anyData = false;
    for (const auto &f : m_fields)
        anyData = anyData || f->isData();
    if (!anyData && m_layout) {
        for (const ColumnDef &c : m_layout->columns) {
            Field *f = addField(c.name, c.type, c.size);
            f->m_precision = c.precision;
            f->m_scale = c.scale;
            f->m_dynamic = true;
        }
        // Dynamic fields go before any calculated or lookup fields defined earlier.
        std::stable_partition(m_fields.begin(), m_fields.end(), [](const auto &f) { return f->m_dynamic; });
    }
    // Each data field's slot is searched starting after the previous field's slot. A data field
    // with no matching column throws and leaves the remaining slots at -1.
    int next = 0;
    for (const auto &f : m_fields) {
        f->m_slot = -1;
        if (!f->isData() || !m_layout)
            continue;
        f->m_slot = m_layout->indexOf(f->m_name, next);
        if (f->m_slot < 0)
            throw DataError(notFound(f->m_name));
        next = f->m_slot + 1;
    }
    // One calc cache entry per field, indexed by field index, so its size has to follow the field
    // list.
    m_calcValues.assign(m_fields.size(), {});
    m_calcGeneration = ~0ull;
}

namespace {

// A provider's row taken into the table, with its nested rows. What the row brought is moved
// or, for rows in wire form, released as soon as it is packed, while it is still in the cache:
// the answer of a long list is never held twice.
RowPtr takeRow(RowData &data, const Layout &layout, qint64 &recIds)
{
    // Recursive. Every row in the tree takes the next id from the shared counter, so ids are
    // unique across master and nested rows.
    auto row = std::make_shared<Row>();
    if (data.packed.isEmpty()) {
        row->values = detail::packWire(layout, data.values);
        std::vector<WireValue>().swap(data.values);
    } else {
        row->values = std::move(data.packed);
    }
    if (data.token.isEmpty()) {
        row->token = detail::packedToken(layout, row->values);
    } else {
        row->token.assign(data.token.constData(), std::size_t(data.token.size()));
        data.token = QByteArray();
    }
    row->recId = ++recIds;
    row->nested.resize(layout.nestedLayouts.size());
    // Nested data for a column that is out of range, or not a nested column (its ordinal is
    // negative), is skipped silently.
    for (auto &[column, rows] : data.nested) {
        if (column < 0 || column >= int(layout.columns.size()))
            continue;
        const int ordinal = layout.nestedOrdinal[std::size_t(column)];
        if (ordinal < 0)
            continue;
        RowList &list = row->nested[std::size_t(ordinal)];
        list.reserve(list.size() + rows.size());
        for (RowData &child : rows)
            list.push_back(takeRow(child, *layout.nestedLayouts[std::size_t(ordinal)], recIds));
    }
    return row;
}

} // namespace

// Replaces all own rows. The caller's RowData entries are emptied as they are taken. The record id
// counter lives on the root, so ids keep increasing across reloads.
void DataSet::loadRows(std::vector<RowData> &rows)
{
    const Layout &layout = *m_layout;
    qint64 &recIds = root().m_recIds;
    m_ownRows.clear();
    m_ownRows.reserve(rows.size());
    for (RowData &data : rows)
        m_ownRows.push_back(takeRow(data, layout, recIds));
}

// A row is shown only if every paired detail field equals the link master's current value.
// Example: with detail field "OrderId" linked to master field "Id", a row whose OrderId is 7 shows
// only while the master sits on a row with Id 7. A missing or unbound field hides every row.
bool DataSet::matchesLink(const Row &row) const
{
    if (!m_linkMaster)
        return true;
    if (!m_linkMaster->active() || m_linkMaster->isEmpty())
        return false;
    for (int i = 0; i < m_linkDetailFields.size() && i < m_linkMasterFields.size(); ++i) {
        const Field *detail = findField(m_linkDetailFields[i]);
        const Field *masterField = m_linkMaster->findField(m_linkMasterFields[i]);
        if (!detail || !masterField || detail->m_slot < 0)
            return false;
        const QVariant mine = detail::unpackOne(*m_layout, row.values, detail->m_slot);
        if (!sameValue(mine, masterField->value(), detail->m_type))
            return false;
    }
    return true;
}

void DataSet::rebuildView(bool keepCurrent)
{
    // The current row is remembered by address, so the cursor can stay on it after filtering if it
    // is still visible.
    Row *current = keepCurrent && m_cur >= 0 ? m_view[std::size_t(m_cur)] : nullptr;
    m_view.clear();
    if (m_list) {
        m_view.reserve(m_list->size());
        for (const RowPtr &r : *m_list) {
            // The row being edited stays visible even when edited link values no longer match the
            // master.
            if (r->status != RowStatus::Deleted && (r.get() == m_editRow.get() || matchesLink(*r)))
                m_view.push_back(r.get());
        }
    }
    m_cur = -1;
    if (current) {
        auto it = std::find(m_view.begin(), m_view.end(), current);
        if (it != m_view.end())
            m_cur = int(it - m_view.begin());
    }
    // If the old current row is gone, or keepCurrent is false, the cursor falls back to the first
    // row, or to -1 on an empty view.
    if (m_cur < 0)
        m_cur = m_view.empty() ? -1 : 0;
    // Bumping the generation invalidates the calculated-field cache.
    m_bof = m_cur <= 0;
    m_eof = m_view.empty();
    ++m_generation;
}

// Opens the data sets behind lookup fields before this set's rows are read, so lookup values can
// resolve.
void DataSet::openLookupSets()
{
    for (const auto &f : m_fields) {
        if (f->m_kind == FieldKind::Lookup && f->m_lookupSet && !f->m_lookupSet->active())
            f->m_lookupSet->open();
    }
}

// Re-points a nested set at the nested row list of its master's current row. Pending edits are
// cancelled, not posted, because their rows belong to the row the master is leaving.
void DataSet::rebind()
{
    if (!m_master)
        return;
    if (inEditOrInsert())
        cancel();
    const DataSet &master = *m_master;
    // When there is nothing to bind to, the set goes inactive and passes this on down its own
    // children.
    if (!master.active() || !m_nestedField || m_nestedField->m_slot < 0) {
        m_state = DataSetState::Inactive;
        m_list = nullptr;
        m_layout.reset();
        rebuildView(false);
        notifyReset();
        for (DataSet *child : m_children)
            child->rebind();
        return;
    }
    // A nested set opens with its master: its lookup fields' sets open with it.
    if (!active())
        openLookupSets();
    // The master's layout maps the nested column slot to an ordinal. That ordinal selects both the
    // nested layout and the matching list in each master row.
    const int ordinal = master.m_layout->nestedOrdinal[std::size_t(m_nestedField->m_slot)];
    const auto &layout = master.m_layout->nestedLayouts[std::size_t(ordinal)];
    if (m_layout != layout)
        setLayout(layout);
    // With no current master row, m_list is null. The set still reports Browse but shows an empty
    // view.
    Row *masterRow = master.m_cur >= 0 ? master.m_view[std::size_t(master.m_cur)] : nullptr;
    m_list = masterRow ? &masterRow->nested[std::size_t(ordinal)] : nullptr;
    m_state = DataSetState::Browse;
    rebuildView(false);
    notifyReset();
    if (afterScroll)
        afterScroll(*this);
    for (DataSet *child : m_children)
        child->rebind();
    for (DataSet *detail : m_linkDetails)
        detail->masterScrolled();
}

// The link master moved. The rows stay the same, only the filter changes, so the view is rebuilt
// and nested children follow the new current row.
void DataSet::masterScrolled()
{
    if (!active())
        return;
    if (inEditOrInsert())
        cancel();
    rebuildView(false);
    notifyReset();
    for (DataSet *child : m_children)
        child->rebind();
}

// Common tail of every cursor move. It invalidates the calc cache, tells listeners, re-binds
// nested children and refilters link details, then runs the scroll handler last so it sees every
// dependent set already updated.
void DataSet::afterMove()
{
    ++m_generation;
    notify({DataEvent::CurrentChanged, m_cur, nullptr});
    for (DataSet *child : m_children)
        child->rebind();
    for (DataSet *detail : m_linkDetails)
        detail->masterScrolled();
    if (afterScroll)
        afterScroll(*this);
}

void DataSet::requireActive() const
{
    if (!active())
        throw DataError(QString::fromLatin1(text::DataSetClosed));
}

void DataSet::checkBrowseMode()
{
    // Nested editors are settled before their master moves away from their rows.
    for (DataSet *child : m_children)
        child->checkBrowseMode();
    if (!inEditOrInsert())
        return;
    // An Edit-state buffer is posted even if unmodified, where post is a no-op on the row. An
    // Insert row nobody changed is cancelled and so disappears.
    if (m_modified || m_state == DataSetState::Edit)
        post();
    else
        cancel();
}

// ---------------------------------------------------------------- life cycle

void DataSet::open()
{
    // Opening an open set does nothing. A nested set never loads on its own: it opens its master,
    // or re-binds if the master is already open.
    if (active())
        return;
    if (m_master) {
        if (!m_master->active())
            m_master->open();
        else
            rebind();
        return;
    }
    openLookupSets();
    // A local set, or a detail whose link master has no current row, gets an empty set built from
    // its declared fields instead of asking the provider.
    if (m_local || (m_linkMaster && (!m_linkMaster->active() || m_linkMaster->isEmpty()))) {
        createDataSet();
        return;
    }
    if (m_linkMaster) {
        // Each linked master value becomes a request parameter under the detail field name. A
        // parameter that does not exist yet is added as a String parameter.
        for (int i = 0; i < m_linkDetailFields.size() && i < m_linkMasterFields.size(); ++i) {
            const QVariant v = m_linkMaster->fieldByName(m_linkMasterFields[i]).value();
            Param *p = m_params.find(m_linkDetailFields[i]);
            if (!p)
                p = m_params.add(m_linkDetailFields[i], ParamType::String);
            p->value = v;
        }
    }
    if (!m_provider || m_providerName.isEmpty())
        throw DataError(QString::fromLatin1(text::NoProvider));
    OpenRequest request;
    request.provider = m_providerName;
    request.params = m_params.toWire();
    OpenResult result = m_provider->open(request);
    // The layout is set before rows are loaded, since takeRow packs against it and bindFields may
    // create dynamic fields.
    setLayout(Layout::make(std::move(result.columns)));
    loadRows(result.rows);
    m_list = &m_ownRows;
    m_changeCount = 0;
    m_state = DataSetState::Browse;
    m_modified = false;
    rebuildView(false);
    notifyReset();
    for (DataSet *child : m_children)
        child->rebind();
    for (DataSet *detail : m_linkDetails)
        detail->masterScrolled();
    if (afterOpen)
        afterOpen(*this);
    // The first row became current: scroll handlers see it as they see every later move.
    if (afterScroll && !isEmpty())
        afterScroll(*this);
}

// Builds a layout from the declared data fields and starts with no rows. Calling it on an active
// set closes it first, dropping its rows.
void DataSet::createDataSet()
{
    if (active())
        close();
    std::vector<ColumnDef> columns;
    for (const auto &f : m_fields) {
        if (!f->isData())
            continue;
        ColumnDef c;
        c.name = f->m_name;
        c.type = f->m_type;
        c.size = f->m_size;
        c.precision = f->m_precision;
        c.scale = f->m_scale;
        // A nested DataSet column takes its sub-columns from the data fields of the first child
        // bound to that field. With no such child, the column has no sub-columns.
        if (c.type == FieldType::DataSet) {
            for (const DataSet *child : m_children) {
                if (child->m_nestedField != f.get())
                    continue;
                for (const auto &cf : child->m_fields) {
                    if (cf->isData())
                        c.columns.push_back({cf->m_name, cf->m_type, cf->m_size, cf->m_precision, cf->m_scale, {}, {}});
                }
                break;
            }
        }
        columns.push_back(std::move(c));
    }
    setLayout(Layout::make(std::move(columns)));
    m_ownRows.clear();
    m_list = &m_ownRows;
    m_changeCount = 0;
    m_state = DataSetState::Browse;
    m_modified = false;
    rebuildView(false);
    notifyReset();
    for (DataSet *child : m_children)
        child->rebind();
}

void DataSet::close()
{
    if (!active())
        return;
    if (inEditOrInsert())
        cancel();
    // A nested set owns no rows, so closing it only detaches it from the master's list. Its layout
    // and fields stay until the next rebind.
    if (m_master) {
        m_state = DataSetState::Inactive;
        m_list = nullptr;
        rebuildView(false);
        notifyReset();
        return;
    }
    m_state = DataSetState::Inactive;
    m_ownRows.clear();
    m_list = nullptr;
    m_changeCount = 0;
    rebuildView(false);
    // Dynamic fields belong to the layout being dropped. Declared fields are unbound so that reads
    // return empty values.
    std::erase_if(m_fields, [](const auto &f) { return f->m_dynamic; });
    for (const auto &f : m_fields)
        f->m_slot = -1;
    m_layout.reset();
    notifyReset();
    for (DataSet *child : m_children)
        child->rebind();
    for (DataSet *detail : m_linkDetails)
        detail->masterScrolled();
}

// ---------------------------------------------------------------- cursor

void DataSet::first()
{
    // Every move first settles pending edits on this set and its nested sets.
    requireActive();
    checkBrowseMode();
    m_cur = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    afterMove();
}

void DataSet::next()
{
    requireActive();
    checkBrowseMode();
    // At the last row, next only sets EOF. No move is signalled and no handlers run.
    if (m_cur >= 0 && m_cur + 1 < int(m_view.size())) {
        ++m_cur;
        m_bof = false;
        m_eof = false;
        afterMove();
    } else {
        m_eof = true;
    }
}

void DataSet::prior()
{
    requireActive();
    checkBrowseMode();
    // On the first row, prior only sets BOF, in the same way.
    if (m_cur > 0) {
        --m_cur;
        m_bof = false;
        m_eof = false;
        afterMove();
    } else {
        m_bof = true;
    }
}

void DataSet::last()
{
    requireActive();
    checkBrowseMode();
    // On an empty view this leaves the cursor at -1 with both BOF and EOF set.
    m_cur = int(m_view.size()) - 1;
    m_eof = true;
    m_bof = m_view.empty();
    afterMove();
}

void DataSet::moveTo(int index)
{
    requireActive();
    // An out-of-range index, or the current index, is ignored without settling edits.
    if (index < 0 || index >= int(m_view.size()) || index == m_cur)
        return;
    checkBrowseMode();
    // Checked again because checkBrowseMode can cancel an untouched inserted row, which shrinks
    // the view.
    if (index >= int(m_view.size()))
        return;
    m_cur = index;
    m_bof = false;
    m_eof = false;
    afterMove();
}

bool DataSet::locate(const QString &keyFields, const QVariant &values, LocateOptions options)
{
    requireActive();
    // Key names are separated by ';'. With more than one name, values must be a list matched by
    // position. Missing values search for null.
    const QStringList names = keyFields.split(u';', Qt::SkipEmptyParts);
    std::vector<Field *> keys;
    QVariantList wanted;
    const QVariantList given = names.size() > 1 ? values.toList() : QVariantList{values};
    for (int i = 0; i < names.size(); ++i) {
        Field &f = fieldByName(names[i].trimmed());
        keys.push_back(&f);
        wanted << f.normalized(i < given.size() ? given[i] : QVariant());
    }
    // Keys are resolved and normalized before pending edits are settled, so an unknown field
    // throws without posting anything.
    checkBrowseMode();
    for (int r = 0; r < int(m_view.size()); ++r) {
        bool match = true;
        {
            // The reader is scoped to this block, so field reads see row r, and the previous row
            // is restored before afterMove runs.
            RowReader reader(*this, r);
            for (std::size_t k = 0; k < keys.size() && match; ++k) {
                const Field *key = keys[k];
                const bool text = key->m_type == FieldType::String || key->m_type == FieldType::WideString
                    || key->m_type == FieldType::Memo;
                // Options apply only to text keys with a non-null search value. loPartialKey
                // matches on a prefix, so "Sm" finds "Smith". Every other key uses exact typed
                // equality.
                if (text && options != 0 && !wanted[qsizetype(k)].isNull()) {
                    const Qt::CaseSensitivity cs =
                        (options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
                    const QString have = key->asString(), want = wanted[qsizetype(k)].toString();
                    match = (options & loPartialKey) ? have.startsWith(want, cs) : have.compare(want, cs) == 0;
                } else {
                    match = sameValue(key->value(), wanted[qsizetype(k)], key->m_type);
                }
            }
        }
        if (match) {
            if (r != m_cur) {
                m_cur = r;
                m_bof = false;
                m_eof = false;
                afterMove();
            }
            return true;
        }
    }
    return false;
}

// A bookmark holds a weak reference to the current row's shared owner. It is empty when there is
// no current row or no list.
Bookmark DataSet::bookmark() const
{
    Bookmark b;
    if (m_cur >= 0) {
        Row *row = m_view[std::size_t(m_cur)];
        const RowList *list = m_list;
        if (list) {
            for (const RowPtr &r : *list) {
                if (r.get() == row)
                    b.row = r;
            }
        }
    }
    return b;
}

bool DataSet::gotoBookmark(const Bookmark &bookmark)
{
    // Fails when the row has been freed or is no longer visible, for example after filtering or
    // deletion.
    const RowPtr row = bookmark.row.lock();
    if (!row)
        return false;
    auto it = std::find(m_view.begin(), m_view.end(), row.get());
    if (it == m_view.end())
        return false;
    moveTo(int(it - m_view.begin()));
    return true;
}

// Redirects field reads on the set to one view row and saves the previous target, so readers can
// nest and each restores what it replaced. An index outside the view leaves the target null.
DataSet::RowReader::RowReader(const DataSet &set, int index) : m_set(set), m_previous(set.m_readRow)
{
    set.m_readRow = (index >= 0 && index < int(set.m_view.size())) ? set.m_view[std::size_t(index)] : nullptr;
}

DataSet::RowReader::~RowReader()
{
    m_set.m_readRow = m_previous;
}

// Searches like locate but never moves the cursor or settles edits. It returns the first matching
// row's result field, or an invalid QVariant when the set is closed or nothing matches.
QVariant DataSet::lookup(const QString &keyFields, const QVariant &values, const QString &resultField) const
{
    if (!active())
        return {};
    const QStringList names = keyFields.split(u';', Qt::SkipEmptyParts);
    const QVariantList given = names.size() > 1 ? values.toList() : QVariantList{values};
    std::vector<const Field *> keys;
    QVariantList wanted;
    for (int i = 0; i < names.size(); ++i) {
        const Field &f = fieldByName(names[i].trimmed());
        keys.push_back(&f);
        wanted << f.normalized(i < given.size() ? given[i] : QVariant());
    }
    const Field &result = fieldByName(resultField);
    for (int r = 0; r < int(m_view.size()); ++r) {
        RowReader reader(*this, r);
        bool match = true;
        for (std::size_t k = 0; k < keys.size() && match; ++k)
            match = sameValue(keys[k]->value(), wanted[qsizetype(k)], keys[k]->m_type);
        if (match)
            return result.value();
    }
    return {};
}

// ---------------------------------------------------------------- field access

Row *DataSet::activeRow() const
{
    // A row chosen by RowReader takes precedence over the cursor. With no reader, or a null reader
    // target, reads fall back to the current row.
    if (m_readRow)
        return m_readRow;
    return m_cur >= 0 ? m_view[std::size_t(m_cur)] : nullptr;
}

bool DataSet::usingBuffer() const
{
    // The edit buffer answers reads only for the row being edited. A RowReader aimed at any other
    // row reads that row's packed values.
    return inEditOrInsert() && (!m_readRow || m_readRow == m_editRow.get());
}

QVariant DataSet::currentSlotValue(int slot) const
{
    if (slot < 0)
        return {};
    if (usingBuffer())
        return m_buffer[std::size_t(slot)];
    const Row *row = activeRow();
    return row ? detail::unpackOne(*m_layout, row->values, slot) : QVariant();
}

QVariant DataSet::dataValue(const Field &field) const
{
    if (!active() || field.m_slot < 0)
        return {};
    return currentSlotValue(field.m_slot);
}

// Returns the value saved before the first posted change. A row being inserted has no original and
// returns null. An unchanged row returns its current packed value.
QVariant DataSet::originalValue(const Field &field) const
{
    if (!active() || field.m_slot < 0)
        return {};
    const Row *row = activeRow();
    if (!row)
        return {};
    if (!row->original.isEmpty())
        return detail::unpackOne(*m_layout, row->original, field.m_slot);
    if (row == m_editRow.get() && m_state == DataSetState::Insert)
        return {};
    return detail::unpackOne(*m_layout, row->values, field.m_slot);
}

// The calc handler runs once per row and generation and fills every calculated field together. Any
// later read for the same row, with no intervening change, comes from the cache.
QVariant DataSet::calcValue(const Field &field) const
{
    const int index = field.index();
    // While the handler runs, reads of calculated fields return whatever it has stored so far,
    // which avoids recursing into the handler.
    if (m_inCalc)
        return m_calcValues[std::size_t(index)];
    const Row *row = activeRow();
    if (!row || !onCalcFields)
        return {};
    if (m_calcRow != row || m_calcGeneration != m_generation || m_calcValues.size() != m_fields.size()) {
        m_calcValues.assign(m_fields.size(), {});
        m_inCalc = true;
        // The flag is cleared even if the handler throws. Otherwise the set would stay stuck in
        // calculation mode and serve stale cache entries.
        try {
            onCalcFields(const_cast<DataSet &>(*this));
        } catch (...) {
            m_inCalc = false;
            throw;
        }
        m_inCalc = false;
        m_calcRow = row;
        m_calcGeneration = m_generation;
    }
    return m_calcValues[std::size_t(index)];
}

void DataSet::writeValue(Field &field, const QVariant &value)
{
    // Calculated fields can be written only from inside the calc handler. Outside it they fall
    // through to the read-only check below and throw.
    if (field.m_kind == FieldKind::Calculated && m_inCalc) {
        m_calcValues[std::size_t(field.index())] = field.normalized(value);
        return;
    }
    if (!active())
        throw DataError(QString::fromLatin1(text::DataSetClosed));
    if (field.readOnly() || field.m_kind != FieldKind::Data || field.m_type == FieldType::DataSet)
        throw DataError(QString::fromLatin1(text::DataReadOnly));
    if (!inEditOrInsert())
        throw DataError(QString::fromLatin1(text::NotEditing));
    // The value is stored normalized into the buffer, and the packed row changes only on post. The
    // generation bump makes calculated fields recompute on the next read.
    m_buffer[std::size_t(field.m_slot)] = field.normalized(value);
    m_modified = true;
    ++m_generation;
    if (field.onChange)
        field.onChange(field);
    notify({DataEvent::FieldChanged, m_cur, &field});
}

// ---------------------------------------------------------------- editing

void DataSet::append()
{
    requireActive();
    if (m_readOnly)
        throw DataError(QString::fromLatin1(text::DataSetReadOnly));
    checkBrowseMode();
    // A detail row can only be added under a master row that is stored, so an insert in progress
    // on the master is posted first.
    if (m_master && m_master->m_state == DataSetState::Insert)
        m_master->post();
    // No list means the master has no current row to hold the new detail row.
    if (m_master && !m_list)
        throw DataError(QString::fromLatin1(text::DataSetEmpty));

    auto row = std::make_shared<Row>();
    row->recId = ++root().m_recIds;
    // The row is added with empty packed values. Its real values sit in m_buffer until post packs
    // them.
    row->nested.resize(m_layout->nestedLayouts.size());
    row->values = detail::emptyPacked(*m_layout);
    m_buffer.assign(m_layout->columns.size(), {});
    // The nested link and the master link fill the new row before anyone else sees it.
    if (m_master) {
        const ColumnDef &column = m_master->m_layout->columns[std::size_t(m_nestedField->m_slot)];
        // Each link pair of the nested column copies the master's current value, taken from the
        // master's edit buffer if it is editing, into the new row's buffer.
        for (const auto &[masterName, nestedName] : column.link) {
            const int from = m_master->m_layout->indexOf(masterName);
            const int to = m_layout->indexOf(nestedName);
            if (from >= 0 && to >= 0)
                m_buffer[std::size_t(to)] = m_master->currentSlotValue(from);
        }
    }
    if (m_linkMaster && !m_linkMaster->isEmpty()) {
        for (int i = 0; i < m_linkDetailFields.size() && i < m_linkMasterFields.size(); ++i) {
            const Field *detail = findField(m_linkDetailFields[i]);
            if (detail && detail->m_slot >= 0)
                m_buffer[std::size_t(detail->m_slot)] =
                    detail->normalized(m_linkMaster->fieldByName(m_linkMasterFields[i]).value());
        }
    }
    // The new row is appended to the end of both the list and the view, and becomes current.
    m_list->push_back(row);
    m_editRow = row;
    m_view.push_back(row.get());
    m_cur = int(m_view.size()) - 1;
    m_bof = false;
    m_eof = false;
    m_state = DataSetState::Insert;
    m_modified = false;
    ++m_generation;
    notify({DataEvent::RowInserted, m_cur, nullptr});
    notify({DataEvent::StateChanged, m_cur, nullptr});
    // Values the new-record event fills in are defaults, not changes: a row the user leaves
    // untouched is dropped when the cursor leaves it, never posted. Scroll handlers and nested
    // sets see the row with its defaults.
    if (onNewRecord)
        onNewRecord(*this);
    // Resetting after the handler makes its defaults count as unmodified. checkBrowseMode then
    // cancels the row if the user changes nothing.
    m_modified = false;
    afterMove();
}

void DataSet::edit()
{
    requireActive();
    if (inEditOrInsert())
        return;
    if (m_readOnly)
        throw DataError(QString::fromLatin1(text::DataSetReadOnly));
    // Editing an empty set starts an insert instead.
    if (isEmpty()) {
        append();
        return;
    }
    Row *row = m_view[std::size_t(m_cur)];
    m_buffer = detail::unpack(*m_layout, row->values);
    // Looks up the owning shared pointer so the row stays alive for the whole edit.
    for (const RowPtr &r : *m_list) {
        if (r.get() == row)
            m_editRow = r;
    }
    m_state = DataSetState::Edit;
    m_modified = false;
    notify({DataEvent::StateChanged, m_cur, nullptr});
}

void DataSet::post()
{
    if (!inEditOrInsert())
        return;
    // The before-post handler can throw to abort. The set then stays in Edit or Insert with its
    // buffer intact. A failed required-field check below has the same effect.
    if (beforePost)
        beforePost(*this);
    for (const auto &f : m_fields) {
        if (f->isData() && f->m_required && f->m_slot >= 0) {
            const QVariant &v = m_buffer[std::size_t(f->m_slot)];
            if (!v.isValid() || v.isNull())
                throw DataError(fieldRequiredText(f->displayLabel()));
        }
    }
    Row &row = *m_editRow;
    if (m_state == DataSetState::Insert) {
        // An inserted row is always packed and marked Inserted, even if nothing was typed.
        row.values = detail::pack(*m_layout, m_buffer);
        markChanged(row, int(RowStatus::Inserted));
    } else if (m_modified) {
        const QByteArray packed = detail::pack(*m_layout, m_buffer);
        // Only the first change of an unchanged row saves the original and counts as a change. A
        // row that is already Modified or Inserted keeps its status and original, and only its
        // values are replaced.
        if (row.status == RowStatus::Unchanged) {
            row.original = row.values;
            row.values = packed;
            markChanged(row, int(RowStatus::Modified));
        } else {
            row.values = packed;
        }
    }
    m_state = DataSetState::Browse;
    m_modified = false;
    m_editRow.reset();
    m_buffer.clear();
    ++m_generation;
    notify({DataEvent::RowChanged, m_cur, nullptr});
    notify({DataEvent::StateChanged, m_cur, nullptr});
}

void DataSet::cancel()
{
    if (!inEditOrInsert())
        return;
    // The row is held locally because m_editRow is reset before the inserted row is erased.
    const bool inserting = m_state == DataSetState::Insert;
    RowPtr row = m_editRow;
    m_state = DataSetState::Browse;
    m_modified = false;
    m_editRow.reset();
    m_buffer.clear();
    ++m_generation;
    if (inserting) {
        const int index = m_cur;
        eraseRow(*m_list, row.get());
        m_view.erase(m_view.begin() + index);
        // Example: with 4 rows shown while inserting at index 3, erasing leaves 3, so the cursor
        // moves to min(3, 2) = 2, the previous last row.
        m_cur = std::min(index, int(m_view.size()) - 1);
        if (m_cur < 0 && !m_view.empty())
            m_cur = 0;
        m_bof = m_cur <= 0;
        m_eof = m_view.empty();
        notify({DataEvent::RowRemoved, index, nullptr});
        notify({DataEvent::StateChanged, m_cur, nullptr});
        afterMove();
    } else {
        notify({DataEvent::RowChanged, m_cur, nullptr});
        notify({DataEvent::StateChanged, m_cur, nullptr});
    }
}

// Counts only Unchanged-to-changed transitions and back, on the root. Each new change takes the
// next sequence number, so changes can be ordered across the whole tree. The status travels as an
// int and is cast back here.
void DataSet::markChanged(Row &row, int statusValue)
{
    const auto status = RowStatus(statusValue);
    DataSet &top = root();
    if (row.status == RowStatus::Unchanged && status != RowStatus::Unchanged) {
        ++top.m_changeCount;
        row.changeSeq = ++top.m_seq;
    } else if (row.status != RowStatus::Unchanged && status == RowStatus::Unchanged) {
        --top.m_changeCount;
    }
    row.status = status;
}

// Recursively marks every nested row under a deleted row. Nested rows that were only inserted are
// dropped outright and uncounted. Unchanged rows save their original first. Modified rows keep the
// original they already hold and take a new sequence number without a change in the count.
void DataSet::deleteNested(Row &row)
{
    DataSet &top = root();
    for (RowList &list : row.nested) {
        for (auto it = list.begin(); it != list.end();) {
            Row &child = **it;
            deleteNested(child);
            if (child.status == RowStatus::Inserted) {
                --top.m_changeCount;
                it = list.erase(it);
                continue;
            }
            if (child.status == RowStatus::Unchanged) {
                child.original = child.values;
                markChanged(child, int(RowStatus::Deleted));
            } else if (child.status == RowStatus::Modified) {
                child.status = RowStatus::Deleted;
                child.changeSeq = ++top.m_seq;
            }
            ++it;
        }
    }
}

void DataSet::remove()
{
    requireActive();
    if (m_readOnly)
        throw DataError(QString::fromLatin1(text::DataSetReadOnly));
    // Deleting a row that is still being inserted simply discards it.
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    if (m_state == DataSetState::Edit)
        cancel();
    if (isEmpty())
        throw DataError(QString::fromLatin1(text::DataSetEmpty));
    if (beforeDelete)
        beforeDelete(*this);
    const int index = m_cur;
    Row *row = m_view[std::size_t(index)];
    deleteNested(*row);
    DataSet &top = root();
    // A row never stored is removed from the list entirely. Stored rows stay in the list as
    // Deleted but leave the view, so their change can still be reported or reverted.
    if (row->status == RowStatus::Inserted) {
        --top.m_changeCount;
        m_view.erase(m_view.begin() + index);
        eraseRow(*m_list, row); // frees the row
    } else {
        if (row->status == RowStatus::Unchanged) {
            row->original = row->values;
            markChanged(*row, int(RowStatus::Deleted));
        } else {
            // A modified row is deleted with its original values; it now counts as deleted.
            row->status = RowStatus::Deleted;
            row->changeSeq = ++top.m_seq;
        }
        m_view.erase(m_view.begin() + index);
    }
    // Example: deleting the last of 3 rows at index 2 leaves 2 rows, so the cursor moves to index
    // 1. Deleting the only row leaves -1.
    m_cur = std::min(index, int(m_view.size()) - 1);
    m_bof = m_cur <= 0;
    m_eof = m_view.empty();
    ++m_generation;
    notify({DataEvent::RowRemoved, index, nullptr});
    afterMove();
}

// Unchanged rows and a missing row both report Modify.
UpdateKind DataSet::updateKind() const
{
    const Row *row = activeRow();
    if (row && row->status == RowStatus::Inserted)
        return UpdateKind::Insert;
    if (row && row->status == RowStatus::Deleted)
        return UpdateKind::Delete;
    return UpdateKind::Modify;
}

qint64 DataSet::recId() const
{
    const Row *row = activeRow();
    return row ? row->recId : 0;
}

bool DataSet::rowChanged() const
{
    const Row *row = activeRow();
    return row && row->status != RowStatus::Unchanged;
}

// ---------------------------------------------------------------- change log

bool DataSet::treeEditing() const
{
    // Walks the nested tree from the root down, so it reports an edit anywhere among the nested
    // sets reachable from it. Link details are not included.
    std::function<bool(const DataSet &)> editing = [&editing](const DataSet &s) {
        if (s.inEditOrInsert())
            return true;
        return std::any_of(s.m_children.begin(), s.m_children.end(), [&](const DataSet *c) { return editing(*c); });
    };
    return editing(root());
}

int DataSet::changeCount() const
{
    return root().m_changeCount;
}

// Children are cancelled before their parent, so a parent insert being cancelled does not strand
// child edits.
void DataSet::cancelPendingTree()
{
    for (DataSet *child : m_children)
        child->cancelPendingTree();
    cancel();
}

// Same decision as checkBrowseMode, applied from the leaves up to this set.
void DataSet::postPendingTree()
{
    for (DataSet *child : m_children)
        child->postPendingTree();
    if (inEditOrInsert()) {
        if (m_modified || m_state == DataSetState::Edit)
            post();
        else
            cancel();
    }
}

// Nested rows are reverted first. Their pointers are copied beforehand because reverting an
// inserted row erases it from the list being walked.
void DataSet::revertRow(RowList &list, Row *row, bool withNested)
{
    if (withNested) {
        for (RowList &nested : row->nested) {
            std::vector<Row *> rows;
            for (const RowPtr &r : nested)
                rows.push_back(r.get());
            for (Row *r : rows)
                revertRow(nested, r, true);
        }
    }
    switch (row->status) {
    case RowStatus::Inserted:
        --root().m_changeCount;
        eraseRow(list, row);
        return;
    case RowStatus::Modified:
    case RowStatus::Deleted:
        // Deleted and modified rows both get their pre-change values back. markChanged then lowers
        // the root count.
        row->values = row->original;
        row->original.clear();
        markChanged(*row, int(RowStatus::Unchanged));
        return;
    case RowStatus::Unchanged:
        return;
    }
}

// Recounts changed rows from scratch across the own rows and all nested rows. It is used after
// bulk reverts so the counter cannot drift.
void DataSet::recountChanges()
{
    std::function<int(const RowList &)> count = [&count](const RowList &list) {
        int n = 0;
        for (const RowPtr &r : list) {
            n += r->status != RowStatus::Unchanged ? 1 : 0;
            for (const RowList &nested : r->nested)
                n += count(nested);
        }
        return n;
    };
    m_changeCount = count(m_ownRows);
}

void DataSet::cancelUpdates()
{
    DataSet &top = root();
    // A nested set reverts only the rows under the master's current row. The root counter is kept
    // in step by revertRow, and no full recount is done.
    if (&top != this) {
        // A nested set drops only its own changes under the current master row.
        if (!m_list)
            return;
        cancelPendingTree();
        std::vector<Row *> rows;
        for (const RowPtr &r : *m_list)
            rows.push_back(r.get());
        for (Row *r : rows)
            revertRow(*m_list, r, true);
        rebuildView(true);
        notifyReset();
        for (DataSet *child : m_children)
            child->rebind();
        return;
    }
    if (!active())
        return;
    cancelPendingTree();
    std::vector<Row *> rows;
    for (const RowPtr &r : m_ownRows)
        rows.push_back(r.get());
    for (Row *r : rows)
        revertRow(m_ownRows, r, true);
    recountChanges();
    rebuildView(true);
    notifyReset();
    for (DataSet *child : m_children)
        child->rebind();
}

// Reverts one changed row found in the current list, together with its nested changes. Returns
// false for unchanged rows, freed rows, or rows outside this list.
bool DataSet::revertChange(const Bookmark &bookmark)
{
    const RowPtr row = bookmark.row.lock();
    if (!row || !m_list || row->status == RowStatus::Unchanged)
        return false;
    if (std::find(m_list->begin(), m_list->end(), row) == m_list->end())
        return false;
    cancelPendingTree();
    const bool inserted = row->status == RowStatus::Inserted;
    revertRow(*m_list, row.get(), true);
    root().recountChanges();
    rebuildView(true);
    // An inserted row no longer exists after reverting, so there is nothing to return to. A
    // reverted deletion becomes visible again and becomes current.
    if (!inserted)
        gotoBookmark(bookmark);
    notifyReset();
    for (DataSet *child : m_children)
        child->rebind();
    return true;
}

// ---------------------------------------------------------------- observers

int DataSet::subscribe(std::function<void(const DataEvent &)> listener)
{
    // Ids increase with each subscription and are not reused, so an unsubscribe never removes a
    // later listener.
    const int id = m_nextListener++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void DataSet::unsubscribe(int id)
{
    std::erase_if(m_listeners, [id](const auto &l) { return l.first == id; });
}

void DataSet::notify(const DataEvent &event)
{
    // While controls are disabled, every event collapses into a single Reset, sent when the last
    // enableControls call balances the disables.
    if (m_disableCount > 0) {
        m_pendingReset = true;
        return;
    }
    // Listeners are called on a copy, so a listener may subscribe or unsubscribe during the
    // dispatch.
    const auto listeners = m_listeners;
    for (const auto &l : listeners)
        l.second(event);
}

void DataSet::notifyReset()
{
    notify({DataEvent::Reset, m_cur, nullptr});
}

void DataSet::disableControls()
{
    ++m_disableCount;
}

void DataSet::enableControls()
{
    // Calling this more often than disableControls is ignored, so the count cannot go negative.
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0 && m_pendingReset) {
        m_pendingReset = false;
        notifyReset();
    }
}

} // namespace platform::data
