#pragma once

#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/data/errors.h"
#include "platform/data/field.h"
#include "platform/data/params.h"
#include "platform/data/provider.h"

namespace platform::data {

namespace detail {
struct Row;
struct Layout;
struct ApplyPlan;
} // namespace detail

enum class DataSetState { Inactive, Browse, Edit, Insert };

enum class UpdateKind { Modify, Insert, Delete };

// What to do with a row the provider refused:
//   Skip    keep the change pending;
//   Abort   keep this and every remaining refused row pending, ask no more;
//   Merge   take the server's values as the row's originals, keep the client's values pending;
//   Correct write the values the resolver put into `corrected`, keep the row pending;
//   Cancel  revert the row (an inserted row goes, a deleted row comes back with its nested rows);
//   Refresh replace the row by the server's current values, change dropped (Cancel when the
//           server sent none).
enum class ReconcileAction { Skip, Abort, Merge, Correct, Cancel, Refresh };

struct ReconcileError {
    DataSet *dataSet = nullptr; // the set whose fields describe the row (nested rows: the child)
    QString message;
    UpdateKind kind = UpdateKind::Modify;
    std::vector<std::pair<QString, QVariant>> oldValues; // by field name, data fields
    std::vector<std::pair<QString, QVariant>> newValues;
    bool hasCurrent = false;
    std::vector<std::pair<QString, QVariant>> current;   // the server's row
    std::vector<std::pair<QString, QVariant>> corrected; // filled by the resolver for Correct
};

using Resolver = std::function<ReconcileAction(ReconcileError &)>;

struct DataEvent {
    enum Kind { Reset, RowInserted, RowRemoved, RowChanged, CurrentChanged, StateChanged, FieldChanged };
    Kind kind = Reset;
    int row = -1;
    const Field *field = nullptr;
};

enum LocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };
using LocateOptions = unsigned;

struct Bookmark {
    std::weak_ptr<detail::Row> row;
    bool isValid() const { return !row.expired(); }
};

// The in-memory table behind every data set of the client: typed fields, the states
// inactive/browse/edit/insert, a cursor, a change log with original values, nested data sets,
// master links, calculated and lookup fields, and apply to a provider with reconcile.
//
// Nested sets: a DataSet bound to a nested field of a master shows the nested rows of the
// master's current row. The change log belongs to the root of such a tree: changeCount,
// cancelUpdates and applyUpdates of any set in the tree act on the root.
class DataSet
{
public:
    DataSet();
    virtual ~DataSet();
    DataSet(const DataSet &) = delete;
    DataSet &operator=(const DataSet &) = delete;

    // --- definition (while closed) ---
    Field *addField(const QString &name, FieldType type, int size = 0, FieldKind kind = FieldKind::Data);
    // Moves a field to stand right after `after` (nullptr: to the end).
    void moveFieldAfter(Field *field, const Field *after);
    void removeField(Field *field);
    Field *findField(const QString &name) const;
    Field &fieldByName(const QString &name) const; // throws "Field 'X' not found"
    int fieldCount() const { return int(m_fields.size()); }
    Field *field(int index) const { return m_fields.at(std::size_t(index)).get(); }
    std::vector<Field *> fields() const;

    void setProvider(Provider *provider) { m_provider = provider; }
    Provider *provider() const { return m_provider; }
    void setProviderName(const QString &name) { m_providerName = name; }
    const QString &providerName() const { return m_providerName; }
    Params &params() { return m_params; }
    const Params &params() const { return m_params; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool readOnly() const { return m_readOnly; }
    // A local table: open makes it empty from its fields instead of asking a provider.
    void setLocal(bool local) { m_local = local; }

    // Makes this set show the nested rows of `nestedField` (a DataSet field of the master).
    void bindToDataSetField(Field *nestedField);
    DataSet *master() const { return m_master; }
    Field *dataSetField() const { return m_nestedField; }
    // Detail of `master`: opening sends the detail fields as named parameters taken from the
    // master's current row; only rows matching the master are shown; new rows take its values.
    void setMasterLink(DataSet *master, const QStringList &masterFields, const QStringList &detailFields);
    void clearMasterLink();
    DataSet *linkMaster() const { return m_linkMaster; }
    int packetRecords() const { return m_packetRecords; }
    void setPacketRecords(int n) { m_packetRecords = n; }

    // --- life cycle ---
    void open();          // nothing when already open (pending changes are kept)
    void close();         // drops rows and change log
    void createDataSet(); // an empty local table from the defined fields, no provider
    bool active() const { return m_state != DataSetState::Inactive; }
    DataSetState state() const { return m_state; }

    // --- cursor ---
    void first();
    void next();
    void prior();
    void last();
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    bool isEmpty() const { return m_cur < 0; }
    int recordCount() const { return int(m_view.size()); }
    int currentIndex() const { return m_cur; } // 0-based, -1 when empty
    void moveTo(int index);
    // Key field names joined by ';' and one value (or a QVariantList for several fields),
    // compared by each field's type. Moves to the first match.
    // Options apply to text fields: compare ignoring case, or match the start of the value.
    bool locate(const QString &keyFields, const QVariant &values, LocateOptions options = 0);
    Bookmark bookmark() const;
    bool gotoBookmark(const Bookmark &bookmark);

    // --- editing ---
    void append();
    void edit(); // on an empty set: append
    void post();
    void cancel();
    void remove(); // the current row, its nested rows first
    bool modified() const { return m_modified; }
    bool inEditOrInsert() const { return m_state == DataSetState::Edit || m_state == DataSetState::Insert; }

    // --- change log (of the tree's root) ---
    int changeCount() const;
    void cancelUpdates();
    // Takes back the pending change of the row `bookmark` names (taken in this set), with its
    // nested rows: a deleted row comes back, an inserted row goes, a changed row gets its
    // original values again. Every other change stays pending. False when the row is gone or
    // carries no change.
    bool revertChange(const Bookmark &bookmark);
    int applyUpdates(int maxErrors);
    void setResolver(Resolver resolver) { m_resolver = std::move(resolver); }
    DataSet &root();
    const DataSet &root() const;
    UpdateKind updateKind() const;
    bool rowChanged() const; // the current row carries a pending change
    // A number given to each row when it enters the set, stable while it lives (0: no row).
    qint64 recId() const;
    // Whether any set of this set's tree (from its root down) is in edit or insert state.
    bool treeEditing() const;

    // --- events ---
    std::function<void(DataSet &)> onNewRecord;
    std::function<void(DataSet &)> beforePost;
    std::function<void(DataSet &)> beforeDelete;
    std::function<void(DataSet &)> onCalcFields;
    std::function<void(DataSet &)> afterOpen;
    std::function<void(DataSet &)> afterScroll;

    // --- observers (models, data-aware editors) ---
    int subscribe(std::function<void(const DataEvent &)> listener);
    void unsubscribe(int id);
    void disableControls();
    void enableControls(); // one Reset when the last disable ends and something happened
    bool controlsDisabled() const { return m_disableCount > 0; }

    // Reads fields of another row without moving the cursor or notifying anyone.
    class RowReader
    {
    public:
        RowReader(const DataSet &set, int index);
        ~RowReader();
        RowReader(const RowReader &) = delete;
        RowReader &operator=(const RowReader &) = delete;

    private:
        const DataSet &m_set;
        detail::Row *m_previous;
    };

    // Value of the field `resultField` in the first row whose `keyFields` equal `values`.
    QVariant lookup(const QString &keyFields, const QVariant &values, const QString &resultField) const;

private:
    friend class Field;

    // field access
    QVariant dataValue(const Field &field) const;
    QVariant originalValue(const Field &field) const;
    QVariant calcValue(const Field &field) const;
    void writeValue(Field &field, const QVariant &value);
    detail::Row *activeRow() const;
    bool usingBuffer() const;
    QVariant currentSlotValue(int slot) const;

    // structure
    void bindFields();
    void setLayout(std::shared_ptr<detail::Layout> layout);
    void loadRows(std::vector<RowData> &rows); // takes what the rows hold
    void rebuildView(bool keepCurrent);
    void openLookupSets(); // the lookup fields' sets, when closed
    void rebind();         // nested: follow the master's current row
    void masterScrolled();
    void afterMove();
    void checkBrowseMode();
    void requireActive() const;
    void markChanged(detail::Row &row, int statusValue);
    void deleteNested(detail::Row &row);
    void revertRow(std::vector<std::shared_ptr<detail::Row>> &list, detail::Row *row, bool withNested);
    void postPendingTree();
    void cancelPendingTree();
    void recountChanges();
    void notify(const DataEvent &event);
    void notifyReset();
    std::vector<Field *> storageFields(const detail::Layout &layout) const;
    // apply: the delta of the change log, and what the resolver chose for the refused rows
    void planApply(detail::ApplyPlan &plan);
    DeltaRow deltaFor(const std::shared_ptr<detail::Row> &row, std::vector<std::shared_ptr<detail::Row>> &list,
                      const detail::Layout &layout, detail::ApplyPlan &plan);
    void resolveRefused(detail::ApplyPlan &plan, const std::map<int, ReconcileAction> &actions,
                        const std::map<int, const RowError *> &refused);
    DataSet *childFor(int ordinal) const;
    bool matchesLink(const detail::Row &row) const;

    std::vector<std::unique_ptr<Field>> m_fields;
    std::shared_ptr<detail::Layout> m_layout;
    std::vector<std::shared_ptr<detail::Row>> m_ownRows;
    std::vector<std::shared_ptr<detail::Row>> *m_list = nullptr;
    std::vector<detail::Row *> m_view;
    int m_cur = -1;
    bool m_bof = true;
    bool m_eof = true;
    DataSetState m_state = DataSetState::Inactive;
    std::vector<QVariant> m_buffer;
    std::shared_ptr<detail::Row> m_editRow;
    bool m_modified = false;
    bool m_readOnly = false;
    bool m_local = false;

    Provider *m_provider = nullptr;
    QString m_providerName;
    Params m_params;
    int m_packetRecords = -1;

    DataSet *m_master = nullptr; // nested binding
    Field *m_nestedField = nullptr;
    std::vector<DataSet *> m_children;
    DataSet *m_linkMaster = nullptr;
    QStringList m_linkMasterFields, m_linkDetailFields;
    std::vector<DataSet *> m_linkDetails;

    int m_changeCount = 0; // root only
    quint64 m_seq = 0;
    qint64 m_recIds = 0;
    Resolver m_resolver;

    mutable detail::Row *m_readRow = nullptr;
    mutable bool m_inCalc = false;
    mutable const detail::Row *m_calcRow = nullptr;
    mutable quint64 m_calcGeneration = ~0ull;
    mutable std::vector<QVariant> m_calcValues;
    quint64 m_generation = 0;

    std::vector<std::pair<int, std::function<void(const DataEvent &)>>> m_listeners;
    int m_nextListener = 1;
    int m_disableCount = 0;
    bool m_pendingReset = false;
};

} // namespace platform::data
