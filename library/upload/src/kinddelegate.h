#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

#include "library/upload/kinditems.h"

// Edits a grid's kind column with the kinds of a repository item: a drop-down of descriptions
// that stores the chosen kind's value as text, and cells that show the description of the value
// they hold.
class TKindColumnDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    TKindColumnDelegate(const TevEditRepositoryImageComboBoxItem *kinds, QObject *parent);

    QString displayText(const QVariant &value, const QLocale &locale) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    QPointer<const TevEditRepositoryImageComboBoxItem> m_kinds;
};
