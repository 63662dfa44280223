#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "library/ui/core/evlookup.h"
#include "library/ui/core/evsizing.h"
#include "library/ui/eveditors.h"
#include "library/ui/evrepository.h"
#include "library/ui/evtypes.h"

namespace platform::data {
class Field;
}
class QTableView;

// Time formats of time edits, as window code names them.
enum TcxTimeEditTimeFormat : int {
    tfHourMinSec = evsizing::HourMinSec,
    tfHourMin = evsizing::HourMin,
    tfHour = evsizing::Hour
};

// The button at the right end of a line edit (the date's calendar, a button edit's button): a
// tool button showing `action`, which stays a child of the edit. It is narrower than a line
// edit's own action buttons (26 pixels with their margin), so that the look's widths, which
// allow 26 pixels for a button and its margins, leave room for the whole text and the cursor.
constexpr int kEditButtonWidth = 20;
QAction *AddEditButton(QLineEdit *edit, const QIcon &icon, const QString &objectName);

// A date (or date and time, or time) typed as text that may be left empty, unlike QDateEdit.
// Dates run from FirstDate (1899-12-31) to FarDate (2099-12-31); a typed date outside that range
// or not a date at all is refused and the edit shows its last value again. A calendar drops down
// from the button at its right end.
class TevDateEdit : public QLineEdit
{
    Q_OBJECT
public:
    enum Kind { DateOnly, DateTime, TimeOnly };
    explicit TevDateEdit(QWidget *parent = nullptr, Kind kind = DateOnly,
                         TcxTimeEditTimeFormat timeFormat = tfHourMinSec);

    TevLayoutItem *LayoutItem = nullptr;

    Kind EditKind() const { return m_kind; }
    TcxTimeEditTimeFormat TimeFormat() const { return m_timeFormat; }
    // The value (an invalid QDateTime when empty); for a time edit the date part is FirstDate.
    QDateTime Value() const { return m_value; }
    QDate Date() const { return m_value.date(); }
    bool IsEmpty() const { return !m_value.isValid(); }
    // False (and nothing changes) when the value lies outside the range.
    bool SetValue(const QDateTime &value);
    bool SetDate(const QDate &date) { return SetValue(date.isValid() ? date.startOfDay() : QDateTime()); }
    void Clear() { SetValue({}); }

    // The text format of this edit ("yyyy/MM/dd", "yyyy/MM/dd HH:mm", "HH:mm:ss" ...).
    QString textFormat() const;
    // Reads a typed text: std::nullopt when it is not a value of this edit or lies outside the
    // range; an invalid QDateTime for an empty text.
    std::optional<QDateTime> parse(const QString &text) const;
    QString format(const QDateTime &value) const;
    static bool inRange(const QDateTime &value);
    // A date in any of the forms the date edits read ("2024/03/05", "2024/3/5", "2024-03-05",
    // "2024-3-5", "20240305"), within the range; std::nullopt otherwise.
    static std::optional<QDate> ParseDate(const QString &text);

    // Drops the calendar down (date kinds only).
    void DropDown();
    // Takes the typed text as the value. A text that does not read is refused aloud ("欄位格式
    // 不符" with the caption) and stays in the edit, the value unchanged: false then. Leaving
    // the edit or Enter does the same, reporting the same refused text once.
    bool PostTypedText();

signals:
    // The value changed by the user or by SetValue.
    void ValueChanged();

protected:
    // Data-aware edits take over storing typed text and picked dates.
    virtual void commitText();
    virtual void picked(const QDateTime &value);
    void setValueSilently(const QDateTime &value) { m_value = value; }

private:
    Kind m_kind;
    TcxTimeEditTimeFormat m_timeFormat;
    QDateTime m_value;
    std::optional<QString> m_refusedText; // the text last refused, while still shown
};

class TevTimeEdit : public TevDateEdit
{
    Q_OBJECT
public:
    explicit TevTimeEdit(QWidget *parent = nullptr, TcxTimeEditTimeFormat format = tfHourMinSec)
        : TevDateEdit(parent, TimeOnly, format)
    {}
};

// A number that may be left empty, unlike QSpinBox: digits (and a decimal point when decimals are
// allowed), right-justified; Up and Down step by Increment.
class TevSpinEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TevSpinEdit(QWidget *parent = nullptr);

    TevLayoutItem *LayoutItem = nullptr;

    // The value as decimal text, null when empty.
    QVariant Value() const;
    void SetValue(const QVariant &value);
    void SetDecimals(int decimals);
    int Decimals() const { return m_decimals; }
    double Increment = 1;
    // The smallest number the edit takes (a count of people: 0); a smaller one does not read,
    // and steps stop there.
    void SetMinValue(double value) { m_minValue = value; }
    std::optional<double> MinValue() const { return m_minValue; }

    // A typed text as a canonical decimal text; std::nullopt when it is not a number, an
    // invalid QVariant when empty.
    std::optional<QVariant> parse(const QString &text) const;

signals:
    void ValueChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    virtual void step(int steps);

private:
    int m_decimals = 0;
    std::optional<double> m_minValue;
};

// A combo box whose list the caller fills: from an array (LoadComboBox), from a data set's field
// (LoadFromDataSet), from a repository item, or in aboutToDropDown. An empty choice is index -1.
// As made by the factories it takes typed text too (EditList); the loaders and the repository
// items of NewComboRepositoryItem make it a fixed list.
class TevComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TevComboBox(QWidget *parent = nullptr);

    TevLayoutItem *LayoutItem = nullptr;

    // Fixed list; appends the entries; drop-down rows = the number of entries (no cap);
    // Backspace clears when AllowClear.
    void LoadComboBox(const QStringList &aArr, bool AllowClear);
    // Fixed list from every record of aField's set, from the first to the end (the set is left
    // at its end); drop-down rows = the record count; Backspace clears when AllowClear.
    void LoadFromDataSet(const platform::data::Field &aField, bool AllowClear);
    // Gives the combo the item's list, rows and list style.
    void SetRepositoryItem(const TevEditRepositoryComboBoxItem *item);
    const TevEditRepositoryComboBoxItem *RepositoryItem() const { return m_item; }
    // Backspace (or another key) clears the choice of a fixed list; 0 for none. In a list that
    // takes typed text Backspace edits the text.
    void SetClearKey(int key) { m_clearKey = key; }
    int ClearKey() const { return m_clearKey; }

    ComboListStyle ListStyle() const { return isEditable() ? ComboListStyle::EditList : ComboListStyle::FixedList; }
    void SetListStyle(ComboListStyle style);
    int DropDownRows() const { return maxVisibleItems(); }
    void SetDropDownRows(int rows) { setMaxVisibleItems(rows); }

    // Opens the list as the arrow does (aboutToDropDown first).
    void showPopup() override;

signals:
    // The list is about to drop down: handlers may fill it now.
    void aboutToDropDown();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // The user cleared the choice with the clear key.
    virtual void cleared();
    // The list style changed (a new line edit exists for EditList).
    virtual void listStyleChanged() {}
    // A repository item replaced the list.
    virtual void listReplaced() {}

private:
    friend void LoadComboFromDataSet(QComboBox *combo, const platform::data::Field &aField, bool AllowClear);
    QPointer<const TevEditRepositoryComboBoxItem> m_item;
    int m_clearKey = 0;
};

// The operation behind TevComboBox::LoadFromDataSet, for any combo box: fixed list, every
// record's text of aField appended, drop-down rows = the record count, the set left at its end.
void LoadComboFromDataSet(QComboBox *combo, const platform::data::Field &aField, bool AllowClear);

// A combo of descriptions standing for values (the upload dialogs' kind selector).
class TevImageComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TevImageComboBox(QWidget *parent = nullptr);
    TevLayoutItem *LayoutItem = nullptr;

    void AddItem(const QString &description, const QVariant &value);
    QVariant EditValue() const;
    void SetEditValue(const QVariant &value);
    // The value being edited as text; empty when null.
    QString GetKey() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// A combo whose drop-down is a multi-column list of another data set's rows; it holds a key of
// that list and shows the first list column of the key's row.
class TevLookupComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TevLookupComboBox(QWidget *parent = nullptr);
    ~TevLookupComboBox() override;

    TevLayoutItem *LayoutItem = nullptr;

    void SetProperties(const TevEditRepositoryLookupComboBoxItem *item);
    const TevEditRepositoryLookupComboBoxItem *Properties() const { return m_item; }
    EvLookupListModel *ListModel() const { return m_model; }
    QTableView *ListView() const { return m_view; }

    // The key held (null when none).
    QVariant EditValue() const { return m_value; }
    // Holds a key; a key missing from the list shows empty.
    void SetEditValue(const QVariant &key);

    void showPopup() override;
    // A key that clears the value besides the item's own; 0 for none.
    void SetClearKey(int key) { m_clearKey = key; }

signals:
    void EditValueChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // The user chose a key (or cleared it).
    virtual void chosen(const QVariant &key);

private:
    void showValue();

    QPointer<const TevEditRepositoryLookupComboBoxItem> m_item;
    EvLookupListModel *m_model = nullptr;
    QTableView *m_view = nullptr;
    QVariant m_value;
    bool m_showing = false;
    int m_clearKey = 0;
};

// Shows the list column xIndex of the row the attached lookup combo's key finds.
class TevLookupLabel : public TevLabel
{
    Q_OBJECT
public:
    explicit TevLookupLabel(QWidget *parent = nullptr) : TevLabel(parent) {}
    int xIndex = 0;
    TevLookupComboBox *LookupComboBox() const { return m_combo; }
    // Detaches from the previous combo and follows `value`.
    void SetLookupComboBox(TevLookupComboBox *value);
    void Refresh();

private:
    QPointer<TevLookupComboBox> m_combo;
    QMetaObject::Connection m_connection;
};

// A combo of check boxes over item descriptions; its value lists the ticked items.
class TevEditRepositoryCheckComboBoxItem : public QObject
{
    Q_OBJECT
public:
    TevEditRepositoryCheckComboBoxItem(QObject *owner, const QStringList &descriptions)
        : QObject(owner), Descriptions(descriptions)
    {}
    QStringList Descriptions;
};

class TevCheckComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TevCheckComboBox(QWidget *parent = nullptr);
    TevLayoutItem *LayoutItem = nullptr;
    void SetItems(const QStringList &descriptions);
    // Ticked items, by index.
    QList<int> Checked() const;
    void SetChecked(int index, bool checked);

signals:
    void CheckedChanged();
};

class TevCheckListBox : public QListWidget
{
    Q_OBJECT
public:
    using QListWidget::QListWidget;
    TevLayoutItem *LayoutItem = nullptr;
    void AddItem(const QString &text, bool checked = false);
};

class TevListBox : public QListWidget
{
    Q_OBJECT
public:
    using QListWidget::QListWidget;
    TevLayoutItem *LayoutItem = nullptr;
};

class TevListView : public QListWidget
{
    Q_OBJECT
public:
    using QListWidget::QListWidget;
    TevLayoutItem *LayoutItem = nullptr;
};

class TevRadioButton : public QRadioButton
{
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;
    TevLayoutItem *LayoutItem = nullptr;
};

class TevRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;
    TevLayoutItem *LayoutItem = nullptr;
    // Adds a button; the first one added is chosen.
    QRadioButton *AddItem(const QString &caption);
    int ItemIndex() const;
    void SetItemIndex(int index);
};

// A check box standing for a code of the caller's (Key).
class TevKeyCheckBox : public TevCheckBox
{
    Q_OBJECT
public:
    using TevCheckBox::TevCheckBox;
    QString Key;
};

// A plain check box without the builder's look.
class TevTempCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
    TevLayoutItem *LayoutItem = nullptr;
};

// A text edit with a button at its right end.
class TevButtonEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TevButtonEdit(QWidget *parent = nullptr);
    TevLayoutItem *LayoutItem = nullptr;

signals:
    void ButtonClick();
};

// A link that opens its address with one click.
class TevHyperLink : public QLabel
{
    Q_OBJECT
public:
    explicit TevHyperLink(const QString &text, QWidget *parent = nullptr);
    TevLayoutItem *LayoutItem = nullptr;
};

class TevImageEdit : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
    TevLayoutItem *LayoutItem = nullptr;
    void SetImageData(const QByteArray &bytes);
};

class TevProgressBar : public QProgressBar
{
    Q_OBJECT
public:
    using QProgressBar::QProgressBar;
    TevLayoutItem *LayoutItem = nullptr;
};
