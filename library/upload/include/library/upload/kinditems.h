#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

class TevImageComboBox;

// An image-combo repository item: the attachment kinds a caller offers in the upload dialogs,
// each a description shown to the user and the value stored in the list.
class TevEditRepositoryImageComboBoxItem : public QObject
{
    Q_OBJECT
public:
    struct Item {
        QString Description;
        QVariant Value;
    };

    explicit TevEditRepositoryImageComboBoxItem(QObject *owner = nullptr) : QObject(owner) {}

    void AddItem(const QString &description, const QVariant &value) { Items.append({description, value}); }
    // The description of a value; empty when no item holds it.
    QString DescriptionOf(const QVariant &value) const;
    // The widest description in code-page-950 bytes; 0 without items.
    int WidestDescriptionBytes() const;
    // Fills a combo with the items, in order, leaving it without a value.
    void FillCombo(TevImageComboBox *combo) const;

    QList<Item> Items;
    int DropDownRows = 8;
};
