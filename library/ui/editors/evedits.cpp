/*
 * The plain editors the data-aware ones build on: a decimal spin edit, a text combo with list
 * styles and a clear key, a combo of value-carrying items, and a lookup combo that shows a key
 * through a table list. Also here are a check combo, a check list, a radio group, an edit with a
 * right-hand button, a hyperlink label and an image viewer. Most of these raise flags or signal
 * blockers while they rewrite their own content, so their change signals follow user actions.
 * Hooks such as cleared, chosen and listStyleChanged let subclasses store those actions.
 */
#include "library/ui/editors/evedits.h"

#include <QAction>
#include <QButtonGroup>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <memory>

#include "library/ui/core/evconvert.h"
#include "library/ui/core/evlookup.h"
#include "library/ui/everror.h"
#include "library/ui/evlook.h"
#include "library/ui/evrepository.h"
#include "platform/data/dataset.h"
#include "platform/data/decimal.h"

namespace decimal = platform::data::decimal;

// ---------------------------------------------------------------- spin edit

TevSpinEdit::TevSpinEdit(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // SetDecimals(0) installs the integer-only validator.
    SetDecimals(0);
}

void TevSpinEdit::SetDecimals(int decimals)
{
    // Negative counts become 0. With 2 decimals the validator accepts "-12.3" and "12." but not
    // "1.234"; a new validator replaces the last on each call.
    m_decimals = qMax(0, decimals);
    const QString pattern =
        m_decimals > 0 ? QStringLiteral("^-?\\d*(\\.\\d{0,%1})?$").arg(m_decimals) : QStringLiteral("^-?\\d*$");
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

std::optional<QVariant> TevSpinEdit::parse(const QString &text) const
{
    const QString t = text.trimmed();
    // Empty text is a null value, not a failure.
    if (t.isEmpty())
        return QVariant();
    // The text is brought to decimal's canonical form; text it cannot read, or a value below the
    // minimum, is refused.
    const std::optional<QString> c = decimal::canonical(t);
    if (!c || (m_minValue && decimal::toDouble(*c) < *m_minValue))
        return std::nullopt;
    return QVariant(*c);
}

QVariant TevSpinEdit::Value() const
{
    const std::optional<QVariant> v = parse(text());
    // Unreadable text reads as null.
    return v ? *v : QVariant();
}

void TevSpinEdit::SetValue(const QVariant &value)
{
    const QString shown = value.isNull() || !value.isValid() ? QString() : value.toString();
    // ValueChanged fires only when the shown text changes.
    if (shown != text()) {
        setText(shown);
        emit ValueChanged();
    }
}

void TevSpinEdit::step(int steps)
{
    if (isReadOnly())
        return;
    const QVariant v = Value();
    // An empty edit steps from 0.
    const double now = v.isNull() ? 0 : decimal::toDouble(v.toString());
    double next = now + steps * Increment;
    // A step that would pass below the minimum gives the larger of the current value and the
    // minimum. With minimum 0 and Increment 5, stepping down from 1 stays at 1, and from -2 rises
    // to 0.
    if (m_minValue && next < *m_minValue)
        next = qMax(now, *m_minValue);
    // Converted back to text with the set number of decimals.
    SetValue(decimal::fromDouble(next, m_decimals));
}

void TevSpinEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        step(event->key() == Qt::Key_Up ? 1 : -1);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TevSpinEdit::wheelEvent(QWheelEvent *event)
{
    // Only a focused edit steps on the wheel, so scrolling past it leaves it unchanged.
    if (hasFocus() && event->angleDelta().y() != 0) {
        step(event->angleDelta().y() > 0 ? 1 : -1);
        event->accept();
        return;
    }
    QLineEdit::wheelEvent(event);
}

// ---------------------------------------------------------------- combo boxes

namespace {

// Clears a combo box (any combo box) when its clear key is pressed.
class ComboClearKey : public QObject
{
public:
    // Parented to the combo, so it is deleted with it.
    ComboClearKey(QComboBox *combo, int key) : QObject(combo), m_key(key) { combo->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == m_key) {
            auto *combo = static_cast<QComboBox *>(watched);
            // The key is consumed and the choice cleared; no cleared hook runs for these combos.
            combo->setCurrentIndex(-1);
            if (combo->isEditable())
                combo->clearEditText();
            return true;
        }
        return false;
    }

private:
    int m_key;
};

void setClearKey(QComboBox *combo, int key)
{
    // A TevComboBox handles its own clear key. Other combos get at most one filter, named clearKey
    // so a second call adds none, and a key of 0 adds none.
    if (auto *tev = qobject_cast<TevComboBox *>(combo)) {
        tev->SetClearKey(key);
        return;
    }
    if (key && !combo->findChild<QObject *>(QStringLiteral("clearKey"), Qt::FindDirectChildrenOnly))
        (new ComboClearKey(combo, key))->setObjectName(QStringLiteral("clearKey"));
}

} // namespace

TevComboBox::TevComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    // Typed text stays text: it is not added to the list.
    setInsertPolicy(QComboBox::NoInsert);
}

void TevComboBox::SetListStyle(ComboListStyle style)
{
    if (style == ListStyle())
        return;
    const QString text = currentText();
    // Qt deletes a dropped line edit later; its end would then look like the combo losing the
    // focus long after the change. It goes now.
    std::unique_ptr<QLineEdit> dropped(style == ComboListStyle::FixedList ? lineEdit() : nullptr);
    // Only EditList is editable; any other style makes a fixed list.
    setEditable(style == ComboListStyle::EditList);
    dropped.reset();
    if (isEditable()) {
        setInsertPolicy(QComboBox::NoInsert);
        // On becoming editable, the text shown before the change stays as the edit text.
        setEditText(text);
    }
    // Subclasses react here, after the line edit has been created or removed.
    listStyleChanged();
}

void TevComboBox::showPopup()
{
    emit aboutToDropDown();
    QComboBox::showPopup();
}

void TevComboBox::LoadComboBox(const QStringList &aArr, bool AllowClear)
{
    SetListStyle(ComboListStyle::FixedList);
    {
        // Filling the list is no choice of the user's: a bound combo must not store anything.
        const QSignalBlocker quiet(this);
        // Items are appended to the existing list, and the current index is put back afterwards.
        const int keep = currentIndex();
        addItems(aArr);
        setCurrentIndex(keep);
    }
    listReplaced();
    // The list is tall enough to show every item without scrolling.
    setMaxVisibleItems(int(aArr.size()));
    if (AllowClear)
        SetClearKey(Qt::Key_Backspace);
}

void TevComboBox::LoadFromDataSet(const platform::data::Field &aField, bool AllowClear)
{
    LoadComboFromDataSet(this, aField, AllowClear);
}

void TevComboBox::SetRepositoryItem(const TevEditRepositoryComboBoxItem *item)
{
    m_item = item;
    // A null item only forgets the old one; the list stays as it was.
    if (!item)
        return;
    SetListStyle(item->ListStyle());
    {
        const QSignalBlocker quiet(this); // no choice of the user's, nothing to store
        item->ApplyTo(this);
    }
    m_clearKey = 0; // the item itself handles its clear key
    listReplaced();
}

void TevComboBox::keyPressEvent(QKeyEvent *event)
{
    // Backspace is not treated as the clear key while the combo is editable, so it still deletes
    // typed text.
    if (m_clearKey && event->key() == m_clearKey && !(m_clearKey == Qt::Key_Backspace && isEditable())) {
        setCurrentIndex(-1);
        if (isEditable())
            clearEditText();
        // Lets a bound subclass store the cleared value.
        cleared();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TevComboBox::cleared() {}

void LoadComboFromDataSet(QComboBox *combo, const platform::data::Field &aField, bool AllowClear)
{
    platform::data::DataSet &set = aField.dataSet();
    if (auto *tev = qobject_cast<TevComboBox *>(combo))
        tev->SetListStyle(ComboListStyle::FixedList);
    else
        combo->setEditable(false);
    QStringList texts;
    // Walks the whole data set from its first record and leaves it at eof. Each record adds the
    // field's text, duplicates included.
    set.first();
    while (!set.eof()) {
        texts << aField.asString();
        set.next();
    }
    {
        const QSignalBlocker quiet(combo);
        const int keep = combo->currentIndex();
        combo->addItems(texts);
        combo->setCurrentIndex(keep);
    }
    combo->setMaxVisibleItems(set.recordCount());
    if (AllowClear)
        setClearKey(combo, Qt::Key_Backspace);
    if (auto *tev = qobject_cast<TevComboBox *>(combo))
        tev->listReplaced();
}

// ---------------------------------------------------------------- image combo

TevImageComboBox::TevImageComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
}

void TevImageComboBox::AddItem(const QString &description, const QVariant &value)
{
    const int keep = currentIndex();
    addItem(description, value);
    setCurrentIndex(keep);
}

QVariant TevImageComboBox::EditValue() const
{
    // With no choice the value is an invalid variant.
    return currentIndex() < 0 ? QVariant() : currentData();
}

void TevImageComboBox::SetEditValue(const QVariant &value)
{
    int found = -1;
    // Matches items by the text of their data, and with duplicates the last match wins. A null
    // value selects no item.
    if (value.isValid() && !value.isNull())
        for (int i = 0; i < count(); ++i)
            if (itemData(i).toString() == value.toString())
                found = i;
    setCurrentIndex(found);
}

QString TevImageComboBox::GetKey() const
{
    const QVariant v = EditValue();
    return v.isNull() || !v.isValid() ? QString() : v.toString();
}

void TevImageComboBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Backspace) {
        setCurrentIndex(-1);
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

// ---------------------------------------------------------------- lookup combo

TevLookupComboBox::TevLookupComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index changes made while showing, or with no model, are not reported as choices.
        if (m_showing || !m_model)
            return;
        chosen(index < 0 ? QVariant() : m_model->keyAt(index));
    });
}

TevLookupComboBox::~TevLookupComboBox() = default;

void TevLookupComboBox::SetProperties(const TevEditRepositoryLookupComboBoxItem *item)
{
    m_item = item;
    m_showing = true;
    // The old model is kept until the end of the call, then deleted.
    auto *old = m_model;
    m_model = item ? new EvLookupListModel(item->ListSource, item->ListColumns, item->KeyFieldNames, this) : nullptr;
    m_view = nullptr;
    if (m_model) {
        auto *view = new QTableView;
        view->setObjectName(QStringLiteral("lookupList"));
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->verticalHeader()->hide();
        view->setShowGrid(false);
        view->setWordWrap(false);
        setModel(m_model);
        setView(view); // the combo owns the view
        setModelColumn(0);
        for (int c = 0; c < int(item->ListColumns.size()); ++c)
            view->setColumnWidth(c, item->ListColumns[std::size_t(c)].Width);
        view->horizontalHeader()->setStretchLastSection(false);
        // Wide enough for the item's drop-down width, both frames and a vertical scroll bar.
        view->setMinimumWidth(item->dropDownWidth() + 2 * view->frameWidth()
                              + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        m_view = view;
        setMaxVisibleItems(item->DropDownRows);
        // A reset of the list keeps showing the held key; the combo's own reaction comes first.
        connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_showing = true; });
        connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
            m_showing = false;
            showValue();
        });
    }
    delete old;
    m_showing = false;
    showValue();
}

void TevLookupComboBox::SetEditValue(const QVariant &key)
{
    const bool changed = key != m_value;
    m_value = key;
    showValue();
    if (changed)
        emit EditValueChanged();
}

void TevLookupComboBox::showValue()
{
    m_showing = true;
    // With no model nothing is selected.
    setCurrentIndex(m_model ? m_model->rowOfKey(m_value) : -1);
    m_showing = false;
}

void TevLookupComboBox::showPopup()
{
    if (m_model && m_view)
        m_view->setCurrentIndex(m_model->index(qMax(0, currentIndex()), 0));
    QComboBox::showPopup();
}

void TevLookupComboBox::chosen(const QVariant &key)
{
    m_value = key;
    // With SyncMode the list's data set moves to the chosen row. The move runs under
    // everror::guard.
    if (m_item && m_item->SyncMode && m_item->ListSource && currentIndex() >= 0) {
        platform::data::DataSet &list = m_item->ListSource->dataSet();
        const int row = currentIndex();
        everror::guard([&] { list.moveTo(row); });
    }
    emit EditValueChanged();
}

void TevLookupComboBox::keyPressEvent(QKeyEvent *event)
{
    const bool clearKey =
        (m_item && m_item->ClearKey && event->key() == m_item->ClearKey) || (m_clearKey && event->key() == m_clearKey);
    if (clearKey) {
        event->accept();
        // Clearing an empty, non-editable combo does nothing. Otherwise chosen runs with null, so
        // a subclass can store it.
        if (isEditable() || (m_value.isValid() && !m_value.isNull())) {
            m_showing = true;
            setCurrentIndex(-1);
            m_showing = false;
            chosen(QVariant());
        }
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TevLookupLabel::SetLookupComboBox(TevLookupComboBox *value)
{
    if (m_connection)
        disconnect(m_connection);
    m_combo = value;
    if (value)
        m_connection = connect(value, &TevLookupComboBox::EditValueChanged, this, &TevLookupLabel::Refresh);
    Refresh();
}

void TevLookupLabel::Refresh()
{
    QString shown;
    // Shows column xIndex of the row holding the combo's key; an empty combo text or an unknown
    // key shows nothing.
    if (m_combo && m_combo->ListModel() && !m_combo->currentText().isEmpty()) {
        const int row = m_combo->ListModel()->rowOfKey(m_combo->EditValue());
        if (row >= 0)
            shown = m_combo->ListModel()->textAt(row, xIndex);
    }
    setText(shown);
}

// ---------------------------------------------------------------- check combo, lists, radio

TevCheckComboBox::TevCheckComboBox(QWidget *parent) : QComboBox(parent)
{
    auto *model = new QStandardItemModel(this);
    setModel(model);
    // Every check or uncheck, including those made by SetChecked, emits CheckedChanged.
    connect(model, &QStandardItemModel::itemChanged, this, &TevCheckComboBox::CheckedChanged);
}

void TevCheckComboBox::SetItems(const QStringList &descriptions)
{
    auto *model = static_cast<QStandardItemModel *>(this->model());
    model->clear();
    for (const QString &d : descriptions) {
        auto *item = new QStandardItem(d);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setData(Qt::Unchecked, Qt::CheckStateRole);
        model->appendRow(item);
    }
    // Nothing is selected after a reload; the checks carry the state, not the current item.
    setCurrentIndex(-1);
}

QList<int> TevCheckComboBox::Checked() const
{
    QList<int> out;
    const auto *model = static_cast<const QStandardItemModel *>(this->model());
    for (int i = 0; i < model->rowCount(); ++i)
        if (model->item(i)->checkState() == Qt::Checked)
            out << i;
    return out;
}

void TevCheckComboBox::SetChecked(int index, bool checked)
{
    auto *model = static_cast<QStandardItemModel *>(this->model());
    if (QStandardItem *item = model->item(index))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TevCheckListBox::AddItem(const QString &text, bool checked)
{
    auto *item = new QListWidgetItem(text, this);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QRadioButton *TevRadioGroup::AddItem(const QString &caption)
{
    if (!layout())
        new QVBoxLayout(this);
    auto *group = findChild<QButtonGroup *>(QString(), Qt::FindDirectChildrenOnly);
    if (!group)
        group = new QButtonGroup(this);
    auto *button = new QRadioButton(caption, this);
    // Button ids are their positions, so ItemIndex and SetItemIndex count from 0 in the order
    // buttons were added.
    group->addButton(button, int(group->buttons().size()));
    layout()->addWidget(button);
    // The first button added is checked, so the group starts with a choice.
    if (group->buttons().size() == 1)
        button->setChecked(true);
    return button;
}

int TevRadioGroup::ItemIndex() const
{
    auto *group = findChild<QButtonGroup *>(QString(), Qt::FindDirectChildrenOnly);
    // -1 when no buttons have been added.
    return group ? group->checkedId() : -1;
}

void TevRadioGroup::SetItemIndex(int index)
{
    auto *group = findChild<QButtonGroup *>(QString(), Qt::FindDirectChildrenOnly);
    if (group && group->button(index))
        group->button(index)->setChecked(true);
}

// ---------------------------------------------------------------- button edit, link, image

namespace {

// Keeps an edit's button at the edit's right end, as high as the edit.
class EditButtonPlacer : public QObject
{
public:
    EditButtonPlacer(QLineEdit *edit, QToolButton *button) : QObject(button), m_edit(edit), m_button(button)
    {
        edit->installEventFilter(this);
        place();
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_edit && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange))
            place();
        return false;
    }

private:
    void place()
    {
        // At the left end for right-to-left edits.
        const int x = m_edit->isRightToLeft() ? 0 : m_edit->width() - kEditButtonWidth;
        m_button->setGeometry(x, 0, kEditButtonWidth, m_edit->height());
    }
    QLineEdit *m_edit;
    QToolButton *m_button;
};

} // namespace

QAction *AddEditButton(QLineEdit *edit, const QIcon &icon, const QString &objectName)
{
    auto *action = new QAction(icon, QString(), edit);
    action->setObjectName(objectName);
    auto *button = new QToolButton(edit);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    button->setIconSize(QSize(12, 12));
    new EditButtonPlacer(edit, button);
    const QMargins margins = edit->textMargins();
    // The right text margin grows by the button's width so text does not run under the button.
    edit->setTextMargins(margins.left(), margins.top(), margins.right() + kEditButtonWidth, margins.bottom());
    return action;
}

TevButtonEdit::TevButtonEdit(QWidget *parent) : QLineEdit(parent)
{
    QAction *button =
        AddEditButton(this, style()->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("editButton"));
    connect(button, &QAction::triggered, this, &TevButtonEdit::ButtonClick);
}

TevHyperLink::TevHyperLink(const QString &text, QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    // The text is HTML-escaped and used as both the link target and the shown text.
    setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(text.toHtmlEscaped()));
    setOpenExternalLinks(true);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    setAutoFillBackground(true);
    QPalette p = palette();
    // The background uses evlook's group colour, converted from its BGR form.
    p.setColor(QPalette::Window, evconvert::colorFromBgr(evlook::kGroupColor));
    setPalette(p);
}

void TevImageEdit::SetImageData(const QByteArray &bytes)
{
    QPixmap picture;
    // Nothing is kept when loading fails; the label is cleared instead.
    if (!bytes.isEmpty() && picture.loadFromData(bytes))
        setPixmap(picture);
    else
        clear();
}
