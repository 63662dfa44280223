#pragma once

#include <QString>
#include <QVariant>

namespace platform::data {
class Field;
}

// What a check box stores and shows: the values for ticked and unticked, the texts shown where a
// value is written out (grids, exports), whether it can be changed, and the key that clears it.
// A null value, or any value that is neither of the two, shows unticked.
class TevEditRepositoryCheckBoxItem
{
public:
    TevEditRepositoryCheckBoxItem(QVariant checked, QVariant unchecked, QString displayChecked,
                                  QString displayUnchecked, bool readOnly = false, int clearKey = 0);

    const QVariant &ValueChecked() const { return m_checked; }
    const QVariant &ValueUnchecked() const { return m_unchecked; }
    const QString &DisplayChecked() const { return m_displayChecked; }
    const QString &DisplayUnchecked() const { return m_displayUnchecked; }
    bool ReadOnly() const { return m_readOnly; }
    int ClearKey() const { return m_clearKey; } // a Qt::Key, 0 for none

    // The value the box stores for a state.
    QVariant valueOf(bool checked) const { return checked ? m_checked : m_unchecked; }
    // Whether a value of `field` shows ticked; both sides are compared as the field stores them.
    bool isChecked(const platform::data::Field &field, const QVariant &value) const;
    // Whether a value shows ticked, compared as text (no field at hand).
    bool isChecked(const QVariant &value) const;
    // The text written out for a value: DisplayChecked or DisplayUnchecked.
    QString displayText(const QVariant &value) const;

private:
    QVariant m_checked;
    QVariant m_unchecked;
    QString m_displayChecked;
    QString m_displayUnchecked;
    bool m_readOnly;
    int m_clearKey;
};

// The check-box items of the main window's edit repository, shared by every editor that takes
// them by reference.
namespace editrepository {
// Numeric flags: 1 ticked, 0 unticked.
const TevEditRepositoryCheckBoxItem &erBCDCheckBox();
// Text flags: "Y" ticked, "N" unticked.
const TevEditRepositoryCheckBoxItem &erCheckBox();
// As erCheckBox, for showing only.
const TevEditRepositoryCheckBoxItem &erCheckBoxReadOnly();
// Numeric flags whose value Delete clears to null.
const TevEditRepositoryCheckBoxItem &erNumCheckBox();
// The builder's own one-digit item: 1 ticked, 0 unticked, Delete clears.
const TevEditRepositoryCheckBoxItem &checkBoxOneZero();
// Used when a check box is given no item: true and false.
const TevEditRepositoryCheckBoxItem &booleanCheckBox();
} // namespace editrepository
