/*
 * Binds one named field of a data source's data set to an editor widget, and redraws the editor
 * through onShow whenever the source reports a reset, a row, state or field change. write() puts
 * the set into edit state, stores the value through SetWholeValue and then redraws once with what
 * the field keeps. Edits the link causes itself run inside a BusyScope on m_busy, and
 * sourceChanged consults busy() so those calls do not redraw half-way. Every lookup goes through
 * field(), which gives null while there is no source, the set is closed or the name is unknown.
 */
#include "library/ui/editors/evfieldlink.h"

#include <QWidget>

#include "library/ui/eveditors.h"
#include "library/ui/everror.h"
#include "platform/data/dataset.h"
#include "platform/text/qt/cp950qt.h"

using platform::data::Field;

namespace {

// Counts nested calls so that events the link itself causes are not shown back into the editor.
class BusyScope
{
public:
    // The counter goes up on construction and back down in the destructor, so nested scopes stack
    // and the count is restored even when the guarded code throws.
    explicit BusyScope(int &counter) : m_counter(counter) { ++m_counter; }
    ~BusyScope() { --m_counter; }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    int &m_counter;
};

} // namespace

EvFieldLink::EvFieldLink(QWidget *editor, platform::dataqt::DataSource *source, QString fieldName)
    : QObject(editor), m_source(source), m_fieldName(std::move(fieldName))
{
    if (!source)
        return;
    using platform::dataqt::DataSource;
    connect(source, &DataSource::reset, this, &EvFieldLink::sourceChanged);
    connect(source, &DataSource::currentRowChanged, this, &EvFieldLink::sourceChanged);
    connect(source, &DataSource::stateChanged, this, &EvFieldLink::sourceChanged);
    connect(source, &DataSource::rowChanged, this, &EvFieldLink::sourceChanged);
    // A null field means the whole row changed. The name is compared without regard to case.
    connect(source, &DataSource::fieldChanged, this, [this](const Field *f) {
        // Calculated and lookup fields may follow any other field of the row.
        if (!f || f->fieldName().compare(m_fieldName, Qt::CaseInsensitive) == 0 || !field() || !field()->isData())
            sourceChanged();
    });
}

Field *EvFieldLink::field() const
{
    if (!m_source)
        return nullptr;
    platform::data::DataSet &set = m_source->dataSet();
    if (!set.active())
        return nullptr;
    return set.findField(m_fieldName);
}

QVariant EvFieldLink::value() const
{
    const Field *f = field();
    return f ? f->value() : QVariant();
}

bool EvFieldLink::canModify() const
{
    const Field *f = field();
    return f && !f->readOnly() && f->isData() && !m_source->dataSet().readOnly();
}

bool EvFieldLink::required() const
{
    if (!m_source)
        return false;
    // Unlike field(), this does not require the set to be active, so the required mark can be read
    // before the set opens.
    const Field *f = m_source->dataSet().findField(m_fieldName);
    return f && f->required();
}

bool EvFieldLink::beginEdit()
{
    if (!canModify())
        return false;
    platform::data::DataSet &set = m_source->dataSet();
    // An edit or insert that is already open is reused; edit() is only called from browse state,
    // and the guard turns a failing edit() into false.
    if (set.inEditOrInsert())
        return true;
    BusyScope scope(m_busy);
    return everror::guard([&] { set.edit(); });
}

bool EvFieldLink::write(const QVariant &value)
{
    if (!beginEdit()) {
        // Redraw so the editor drops the refused typing and shows the stored value.
        refresh();
        return false;
    }
    bool ok = false;
    {
        BusyScope scope(m_busy);
        ok = everror::guard([&] {
            // field() is not null here because beginEdit passed canModify().
            SetWholeValue(*field(), value);
        });
    }
    // Show what the field keeps (normalised), or the old value when refused.
    refresh();
    return ok;
}

void EvFieldLink::refresh()
{
    if (onShow)
        onShow();
}

void EvFieldLink::sourceChanged()
{
    if (!busy())
        refresh();
}

void RequireFits(const Field &field, const QVariant &value)
{
    // Only string fields with a positive size are checked, and only against a QString value. The
    // limit is in CP950-encoded bytes, not characters: eleven ASCII characters in a size-10 field
    // throw EvException, and nothing is stored.
    if (field.dataType() != platform::data::FieldType::String || field.size() <= 0
        || value.typeId() != QMetaType::QString)
        return;
    if (platform::cp950::encode(value.toString()).size() > field.size())
        throw EvException(QStringLiteral("「%1」最多 %2 個位元組（中文字每字佔 2 個），輸入的內容過長，未存入")
                              .arg(field.displayLabel())
                              .arg(field.size()));
}

void SetWholeValue(Field &field, const QVariant &value)
{
    // The check comes before setValue, so an over-long text leaves the field as it was.
    RequireFits(field, value);
    field.setValue(value);
}

void markBoundEditor(QWidget *editor, const EvFieldLink &link)
{
    markFieldEditor(editor, link.FieldName());
    // evRequired is read once, at the time of marking.
    editor->setProperty("evRequired", link.required());
}
