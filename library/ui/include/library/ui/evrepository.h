#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>

class QComboBox;

// Shared editor settings that several combo boxes or grid columns take.
namespace evrepository {

// Splits comma text as the window code writes item lists (the shared comma-text reader).
QStringList commaText(const QString &text);

// Drop-down rows for a list of n items: all of them, but never more than 30.
constexpr int dropDownRows(int n)
{
    return n < 30 ? n : 30;
}

} // namespace evrepository

// Whether a combo box takes typed text that is not in its list (EditList, the editors' default)
// or only its items (FixedList: typing jumps to a matching item).
enum class ComboListStyle { EditList, FixedList };

// A list of choices that combo boxes take (SetRepositoryItem): the items, the rows dropped down,
// the list style, and Backspace clearing the choice when AllowClear (fixed lists).
// NewComboRepositoryItem makes fixed lists; a free-text list (institution names the user may
// also type) is made with the owner alone and filled afterwards.
class TevEditRepositoryComboBoxItem : public QObject
{
    Q_OBJECT
public:
    // An empty list that accepts typed text, 8 rows dropped down.
    explicit TevEditRepositoryComboBoxItem(QObject *owner);
    // A fixed list of these items, as many rows as items but at most 30.
    TevEditRepositoryComboBoxItem(QObject *owner, const QStringList &items, bool allowClear);

    QStringList Items() const { return m_items; }
    void SetItems(const QStringList &items) { m_items = items; }
    void AddItem(const QString &item) { m_items << item; }
    int DropDownRows() const { return m_rows; }
    void SetDropDownRows(int rows) { m_rows = rows; }
    ComboListStyle ListStyle() const { return m_style; }
    void SetListStyle(ComboListStyle style) { m_style = style; }
    bool AllowClear() const { return m_allowClear; }

    // Gives a combo box this list and behaviour (a TevComboBox takes it through SetRepositoryItem).
    void ApplyTo(QComboBox *combo) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList m_items;
    int m_rows = 8;
    ComboListStyle m_style = ComboListStyle::EditList;
    bool m_allowClear = false;
};

TevEditRepositoryComboBoxItem *NewComboRepositoryItem(QObject *AOwner, const QString &commaItems, bool AllowClear);
TevEditRepositoryComboBoxItem *NewComboRepositoryItem(QObject *AOwner, const QStringList &items, bool AllowClear);

// One-digit numeric flags shown as check boxes: checked is 1, unchecked 0, null shows unchecked,
// Delete clears to null.
struct TevCheckBoxOneZero {
    QVariant checkedValue = 1;
    QVariant uncheckedValue = 0;
    int clearKey = Qt::Key_Delete;
    Qt::CheckState stateOf(const QVariant &value) const;
    QVariant valueOf(bool checked) const { return checked ? checkedValue : uncheckedValue; }
};
const TevCheckBoxOneZero &CheckBoxOneZeroItem();

// When on, one-digit numeric fields are not shown as 1/0 check boxes, neither by the editor
// factories nor by grid columns. No window sets it.
inline bool KeepBcdAsNumber = false;
