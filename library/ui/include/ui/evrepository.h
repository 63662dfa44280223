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
constexpr int dropDownRows(int n) { return n < 30 ? n : 30; }

} // namespace evrepository

// A fixed list of choices for combo boxes: only listed values, up to 30 rows dropped down, and
// Backspace clearing the choice when AllowClear.
class TevEditRepositoryComboBoxItem : public QObject
{
    Q_OBJECT
public:
    TevEditRepositoryComboBoxItem(QObject *owner, const QStringList &items, bool allowClear);

    QStringList Items() const { return m_items; }
    int DropDownRows() const { return evrepository::dropDownRows(int(m_items.size())); }
    bool AllowClear() const { return m_allowClear; }

    // Gives a combo box this list and behaviour.
    void ApplyTo(QComboBox *combo) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList m_items;
    bool m_allowClear;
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
