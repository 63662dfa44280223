/*
 * Data-aware versions of the editors in evedits. Each widget binds to one field of a DataSource,
 * through an EvLineBinding for line edits or an EvFieldLink otherwise. It shows the field's value
 * from the link's onShow callback and writes user changes back through the link. An m_showing flag
 * is raised while a widget rewrites its own content, so the change signals that causes are not
 * taken as user edits. Combo and memo editors that take typed text begin the data set's edit on
 * the first keystroke, and store the text only on Enter or focus loss through postTypedText.
 * Escape drops the typed text and cancels an edit nothing was written into.
 */
#include "library/ui/editors/evdbeditors.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "platform/data/dataset.h"

using platform::data::Field;
using platform::data::FieldType;
using platform::dataqt::DataSource;

namespace {

bool isNull(const QVariant &v)
{
    // Treats an invalid variant like a null one.
    return !v.isValid() || v.isNull();
}

// Escape drops the set's edit when nothing was written since it began (an edit the user's
// keystroke started and then took back).
void cancelUntouchedEdit(EvFieldLink *link)
{
    DataSource *source = link->DataSource();
    // Only an edit with nothing written is cancelled; a modified record stays open.
    if (source && source->dataSet().inEditOrInsert() && !source->dataSet().modified())
        source->dataSet().cancel();
}

// Stores a text typed into a combo or memo (`pending`: the editor holds an unstored text). A
// text typed back to what the field holds is no change, and no edit is left open by it. A text
// the field refuses (too long) stays in the editor, still pending and remembered in `refused`,
// so that leaving the editor does not report it again; `show` shows the field again.
bool postTypedText(EvFieldLink *link, const QString &text, bool &pending, std::optional<QString> &refused,
                   const std::function<void()> &show)
{
    const Field *f = link->field();
    // A null field compares as empty text, so emptying an editor on a null field counts as no
    // change.
    if (f && text == (f->isNull() ? QString() : f->asString())) {
        pending = false;
        refused.reset();
        cancelUntouchedEdit(link);
        show();
        return true;
    }
    // Set before the write so that a refusal leaves it set; each success path below clears it
    // again.
    refused = text;
    // Empty text is written as null, not as an empty string.
    if (!link->write(text.isEmpty() ? QVariant() : QVariant(text))) {
        // Nothing can be typed into the field any more: it shows what it holds.
        if (!link->DataSource() || !link->DataSource()->dataSet().inEditOrInsert()) {
            pending = false;
            refused.reset();
            show();
        }
        return false;
    }
    pending = false;
    refused.reset();
    show();
    return true;
}

// Marks the item of a fixed list that only shows the stored value.
constexpr int kStoredOnlyRole = Qt::UserRole + 77;

} // namespace

// ---------------------------------------------------------------- text, mask, button edits

TevDBTextEdit::TevDBTextEdit(QWidget *parent, DataSource *source, const QString &fieldName)
    : TevTextEdit(parent), m_binding(new EvLineBinding(this, source, fieldName))
{
    markBoundEditor(this, *m_binding->Link());
}

TevDBMaskEdit::TevDBMaskEdit(QWidget *parent, DataSource *source, const QString &fieldName)
    : TevDBTextEdit(parent, source, fieldName)
{
    // An edit format on the field becomes the line edit's input mask; with no format the edit is
    // unmasked.
    if (const Field *f = DataBinding()->Link()->field(); f && !f->editFormat().isEmpty())
        setInputMask(f->editFormat());
}

TevDBButtonEdit::TevDBButtonEdit(QWidget *parent, DataSource *source, const QString &fieldName)
    : TevButtonEdit(parent), m_binding(new EvLineBinding(this, source, fieldName))
{
    markBoundEditor(this, *m_binding->Link());
}

// ---------------------------------------------------------------- spin edit

TevDBSpinEdit::TevDBSpinEdit(QWidget *parent, DataSource *source, const QString &fieldName) : TevSpinEdit(parent)
{
    EvLineBinding::Converter converter;
    // Typed text is checked by the spin edit's own parse, so text that is not a decimal, or is
    // below the minimum, is refused before it reaches the field.
    converter.editText = [](const Field &f) { return f.asString(); };
    converter.parse = [this](const QString &text) { return parse(text); };
    m_binding = new EvLineBinding(this, source, fieldName, converter);
    if (const Field *f = m_binding->Link()->field())
        SetDecimals(f->scale());
    markBoundEditor(this, *m_binding->Link());
}

void TevDBSpinEdit::step(int steps)
{
    // Stepping first asks the binding to begin an edit; if that fails the text is left as it is.
    if (isReadOnly() || !m_binding->touch())
        return;
    TevSpinEdit::step(steps);
}

// ---------------------------------------------------------------- date edits

TevDBDateEdit::TevDBDateEdit(QWidget *parent, DataSource *source, const QString &fieldName, Kind kind,
                             TcxTimeEditTimeFormat timeFormat)
    : TevDateEdit(parent, kind, timeFormat)
{
    EvLineBinding::Converter converter;
    converter.editText = [this](const Field &f) {
        // Both converters set the edit's value from the field through setValueSilently before
        // returning the text.
        setValueSilently(f.asDateTime());
        return format(f.asDateTime());
    };
    converter.displayText = [this](const Field &f) {
        setValueSilently(f.asDateTime());
        // A field without a display format shows as the edit shows it.
        return f.displayFormat().isEmpty() ? format(f.asDateTime()) : f.displayText();
    };
    converter.parse = [this](const QString &text) -> std::optional<QVariant> {
        const std::optional<QDateTime> v = parse(text);
        if (!v)
            return std::nullopt;
        // Empty text parses to an invalid QDateTime, which is stored as a null field value.
        return v->isValid() ? QVariant(*v) : QVariant();
    };
    m_binding = new EvLineBinding(this, source, fieldName, converter);
    // A typed date is a change as much as a picked one.
    connect(m_binding, &EvLineBinding::stored, this, &TevDateEdit::ValueChanged);
    // Keep Value() in step with what is shown.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Text that does not parse leaves the previous value.
        const std::optional<QDateTime> v = parse(text);
        if (v)
            setValueSilently(*v);
    });
    markBoundEditor(this, *m_binding->Link());
}

void TevDBDateEdit::picked(const QDateTime &value)
{
    // A pick on a record that cannot be edited is dropped.
    if (!m_binding->touch())
        return;
    // The picked value goes through the text and the binding's post, so it is stored the same way
    // as typed text.
    setText(format(value));
    m_binding->post(); // signals ValueChanged once stored
}

// ---------------------------------------------------------------- combo

TevDBComboBox::TevDBComboBox(QWidget *parent, DataSource *source, const QString &fieldName)
    : TevComboBox(parent), m_link(new EvFieldLink(this, source, fieldName))
{
    m_link->onShow = [this] { show(); };
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index changes made by show are not user choices.
        if (m_showing)
            return;
        m_typed = false;
        // The item's text is written, or null when the selection is cleared to -1.
        m_link->write(index < 0 ? QVariant() : QVariant(itemText(index)));
    });
    markBoundEditor(this, *m_link);
    listStyleChanged();
}

void TevDBComboBox::listStyleChanged()
{
    // A change of list style drops any typed text not yet stored.
    m_typed = false;
    // A list that takes typed text: typing begins the edit, leaving or Enter stores the text.
    if (lineEdit()) {
        connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
            if (m_showing)
                return;
            // Each keystroke forgets a refused text, so leaving with a changed text posts again.
            m_refusedText.reset();
            // If the edit cannot begin, the typed text is replaced by the field's value.
            if (!m_link->beginEdit()) {
                m_typed = false;
                show();
                return;
            }
            m_typed = true;
        });
    }
    show();
}

bool TevDBComboBox::PostEditValue()
{
    // With nothing typed there is nothing to post, and the call succeeds.
    if (!m_typed)
        return true;
    return postTypedText(m_link, currentText(), m_typed, m_refusedText, [this] { show(); });
}

void TevDBComboBox::cleared()
{
    // setCurrentIndex(-1) already stored null unless nothing was chosen before.
    if (!isNull(m_link->value()))
        m_link->write(QVariant());
}

void TevDBComboBox::focusOutEvent(QFocusEvent *event)
{
    // A text already refused is not posted again on leaving; a changed text is.
    if (!m_refusedText || *m_refusedText != currentText())
        PostEditValue();
    TevComboBox::focusOutEvent(event);
}

void TevDBComboBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter posts and then still reaches the base combo.
        PostEditValue();
    } else if (event->key() == Qt::Key_Escape && m_typed) {
        // Escape with typed text restores the field's value and consumes the key; without typed
        // text the key reaches the base combo.
        m_typed = false;
        m_refusedText.reset();
        show();
        cancelUntouchedEdit(m_link);
        event->accept();
        return;
    }
    TevComboBox::keyPressEvent(event);
}

void TevDBComboBox::show()
{
    // Typed text not yet stored is not overwritten by the field's value.
    if (m_typed)
        return;
    m_showing = true;
    const QVariant v = m_link->value();
    const QString text = isNull(v) ? QString() : m_link->field()->asString();
    // The item that showed an earlier row's value the list does not offer goes.
    for (int i = count() - 1; i >= 0; --i) {
        if (itemData(i, kStoredOnlyRole).toBool())
            removeItem(i);
    }
    // An empty or null value selects no item.
    int index = text.isEmpty() ? -1 : findText(text);
    if (index < 0 && !text.isEmpty() && !isEditable()) {
        // A stored value a fixed list does not offer (an earlier year, an older wording) is
        // shown as it is stored, as the last item, and stays unless the user picks another.
        addItem(text);
        index = count() - 1;
        setItemData(index, true, kStoredOnlyRole);
    }
    // Raises currentIndexChanged, which the constructor's handler ignores because m_showing is
    // set.
    setCurrentIndex(index);
    if (isEditable())
        setEditText(text);
    if (lineEdit())
        lineEdit()->setReadOnly(!m_link->canModify() && m_link->field());
    m_showing = false;
}

// ---------------------------------------------------------------- image combo

TevDBImageComboBox::TevDBImageComboBox(QWidget *parent, DataSource *source, const QString &fieldName)
    : TevImageComboBox(parent), m_link(new EvFieldLink(this, source, fieldName))
{
    m_link->onShow = [this] { show(); };
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        // EditValue gives the chosen item's data, so the item's data is stored, not its text.
        if (!m_showing)
            m_link->write(EditValue());
    });
    markBoundEditor(this, *m_link);
    show();
}

void TevDBImageComboBox::show()
{
    m_showing = true;
    SetEditValue(m_link->value());
    m_showing = false;
}

// ---------------------------------------------------------------- lookup combo

TevDBLookupComboBox::TevDBLookupComboBox(QWidget *parent, DataSource *source, const QString &fieldName)
    : TevLookupComboBox(parent), m_link(new EvFieldLink(this, source, fieldName))
{
    m_link->onShow = [this] { show(); };
    markBoundEditor(this, *m_link);
    show();
}

void TevDBLookupComboBox::chosen(const QVariant &key)
{
    // A choice on a record that cannot be changed is undone by showing the field's value again.
    if (!m_link->canModify() && m_link->field()) {
        show();
        return;
    }
    TevLookupComboBox::chosen(key);
    // The base class sets the key and handles list sync first, then the key is written to the
    // field.
    m_link->write(key);
}

void TevDBLookupComboBox::show()
{
    SetEditValue(m_link->value());
}

// ---------------------------------------------------------------- check box

TevDBCheckBox::TevDBCheckBox(QWidget *parent, DataSource *source, const QString &fieldName)
    : TevCheckBox(parent), m_link(new EvFieldLink(this, source, fieldName)), m_item(&editrepository::booleanCheckBox())
{
    m_link->onShow = [this] { show(); };
    markBoundEditor(this, *m_link);
    show();
}

void TevDBCheckBox::SetRepositoryItem(const TevEditRepositoryCheckBoxItem &item)
{
    // Only the address is kept, so the item must outlive the check box; the editrepository items
    // do.
    m_item = &item;
    show();
}

void TevDBCheckBox::nextCheckState()
{
    // A read-only item, or a bound field that cannot be modified, leaves the box as it is.
    if (m_item->ReadOnly() || (m_link->field() && !m_link->canModify()))
        return;
    // Writes the value for the opposite of the shown state. The base toggle is not called, so the
    // tick follows the field through show.
    m_link->write(m_item->valueOf(!isChecked()));
}

void TevDBCheckBox::keyPressEvent(QKeyEvent *event)
{
    // A clear key of 0 means none. The clear key writes null, which shows as unticked.
    if (m_item->ClearKey() && event->key() == m_item->ClearKey() && !m_item->ReadOnly()) {
        m_link->write(QVariant());
        event->accept();
        return;
    }
    TevCheckBox::keyPressEvent(event);
}

void TevDBCheckBox::show()
{
    const Field *f = m_link->field();
    // No field shows unticked.
    setChecked(f && m_item->isChecked(*f, f->value()));
    // A read-only item also takes no keyboard focus.
    setFocusPolicy(m_item->ReadOnly() ? Qt::NoFocus : Qt::StrongFocus);
}

// ---------------------------------------------------------------- memo

TevDBMemoEdit::TevDBMemoEdit(QWidget *parent, DataSource *source, const QString &fieldName)
    : TevMemoEdit(parent), m_link(new EvFieldLink(this, source, fieldName))
{
    m_link->onShow = [this] { show(); };
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (m_showing)
            return;
        // Any change of text forgets a refused text.
        m_refusedText.reset();
        // If the edit cannot begin, the typed text is replaced by the field's value.
        if (!m_link->beginEdit()) {
            show();
            return;
        }
        m_modified = true;
    });
    markBoundEditor(this, *m_link);
    show();
}

bool TevDBMemoEdit::PostEditValue()
{
    if (!m_modified)
        return true;
    return postTypedText(m_link, toPlainText(), m_modified, m_refusedText, [this] { show(); });
}

void TevDBMemoEdit::focusOutEvent(QFocusEvent *event)
{
    if (!m_refusedText || *m_refusedText != toPlainText())
        PostEditValue();
    TevMemoEdit::focusOutEvent(event);
}

void TevDBMemoEdit::keyPressEvent(QKeyEvent *event)
{
    // Escape with typed text restores the field and consumes the key; a refused text is left
    // remembered here.
    if (event->key() == Qt::Key_Escape && m_modified) {
        m_modified = false;
        show();
        cancelUntouchedEdit(m_link);
        event->accept();
        return;
    }
    TevMemoEdit::keyPressEvent(event);
}

void TevDBMemoEdit::show()
{
    const Field *f = m_link->field();
    // While the user's text is held in an open record, show leaves it in place.
    const bool editing = m_modified && m_link->DataSource() && m_link->DataSource()->dataSet().inEditOrInsert();
    // A refused text stays until the user changes it, whatever the set has done since.
    const bool holdingRefused = m_modified && m_refusedText && *m_refusedText == toPlainText();
    // The read-only state is refreshed even when the text is kept; the evForcedReadOnly property
    // forces it on.
    setReadOnly(property("evForcedReadOnly").toBool() || (f && !m_link->canModify()));
    if (editing || holdingRefused)
        return;
    m_modified = false;
    m_showing = true;
    const QString text = f ? f->asString() : QString();
    // The text is only reset when it differs, so an equal text keeps the cursor and undo history.
    if (toPlainText() != text)
        setPlainText(text);
    m_showing = false;
}

// ---------------------------------------------------------------- label, lists, image

TevDBLabel::TevDBLabel(QWidget *parent, DataSource *source, const QString &fieldName)
    : QLabel(parent), m_link(new EvFieldLink(this, source, fieldName))
{
    m_link->onShow = [this] { show(); };
    markBoundEditor(this, *m_link);
    show();
}

void TevDBLabel::show()
{
    const Field *f = m_link->field();
    // A label shows the field's display text rather than its edit text.
    setText(f ? f->displayText() : QString());
}

TevDBCheckListBox::TevDBCheckListBox(QWidget *parent, DataSource *source, const QString &fieldName)
    : TevCheckListBox(parent), m_link(new EvFieldLink(this, source, fieldName))
{
    m_link->onShow = [this] { show(); };
    connect(this, &QListWidget::itemChanged, this, [this] {
        if (!m_showing)
            store();
    });
    markBoundEditor(this, *m_link);
    show();
}

void TevDBCheckListBox::show()
{
    m_showing = true;
    // The field holds the ticked item texts joined by commas: "a,c" ticks the items a and c, and
    // empty parts are skipped.
    const QStringList ticked = m_link->value().toString().split(u',', Qt::SkipEmptyParts);
    for (int i = 0; i < count(); ++i)
        item(i)->setCheckState(ticked.contains(item(i)->text()) ? Qt::Checked : Qt::Unchecked);
    m_showing = false;
}

void TevDBCheckListBox::store()
{
    QStringList ticked;
    for (int i = 0; i < count(); ++i)
        if (item(i)->checkState() == Qt::Checked)
            ticked << item(i)->text();
    // Ticking nothing writes null rather than an empty string; with a and c ticked it writes "a,c"
    // in list order.
    m_link->write(ticked.isEmpty() ? QVariant() : QVariant(ticked.join(u',')));
}

TevDBCheckComboBox::TevDBCheckComboBox(QWidget *parent, DataSource *source, const QString &fieldName)
    : TevCheckComboBox(parent), m_link(new EvFieldLink(this, source, fieldName))
{
    m_link->onShow = [this] { show(); };
    connect(this, &TevCheckComboBox::CheckedChanged, this, [this] {
        if (!m_showing)
            store();
    });
    markBoundEditor(this, *m_link);
    show();
}

void TevDBCheckComboBox::show()
{
    m_showing = true;
    const QStringList ticked = m_link->value().toString().split(u',', Qt::SkipEmptyParts);
    for (int i = 0; i < count(); ++i)
        SetChecked(i, ticked.contains(itemText(i)));
    m_showing = false;
}

void TevDBCheckComboBox::store()
{
    QStringList ticked;
    for (int i : Checked())
        ticked << itemText(i);
    // Same comma-joined form as TevDBCheckListBox, in the order Checked returns.
    m_link->write(ticked.isEmpty() ? QVariant() : QVariant(ticked.join(u',')));
}

TevDBImage::TevDBImage(QWidget *parent, DataSource *source, const QString &fieldName)
    : TevImageEdit(parent), m_link(new EvFieldLink(this, source, fieldName))
{
    m_link->onShow = [this] {
        const Field *f = m_link->field();
        // Empty bytes, or bytes that are not a picture, clear the image.
        SetImageData(f ? f->asBytes() : QByteArray());
    };
    markBoundEditor(this, *m_link);
    m_link->refresh();
}
