#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>

#include "platform/dataqt/datasource.h"

class QWidget;

// Ties one editor to one field of a data source, by field name, the way every data-aware editor
// of the builder works:
//   - the editor shows the field of the set's current row and follows row moves, field changes,
//     state changes and resets (onShow);
//   - the first change the user makes puts the set into edit state (an empty set into insert:
//     editors of an empty nested set create its row);
//   - write() stores the editor's value into the field; failures (a value the field refuses, a
//     read-only set) are shown through the one error display and the editor shows the field
//     again, so nothing throws into Qt's event loop.
// The field is looked up by name each time, since fields made from a provider's columns are
// made anew when the set opens.
class EvFieldLink : public QObject
{
    Q_OBJECT
public:
    EvFieldLink(QWidget *editor, platform::dataqt::DataSource *source, QString fieldName);

    platform::dataqt::DataSource *DataSource() const { return m_source; }
    const QString &FieldName() const { return m_fieldName; }
    // The bound field, or nullptr when there is no source, the set is closed or lacks it.
    platform::data::Field *field() const;
    // The field's value in the current row (null when nothing is bound or there is no row).
    QVariant value() const;
    // Whether the user may change the field now: bound, the set open and writable, the field
    // writable.
    bool canModify() const;
    // Whether the field must have a value when its row is posted.
    bool required() const;

    // The user started changing the editor: puts the set into edit or insert state. False when
    // the field cannot be changed (the editor should show the field again).
    bool beginEdit();
    // Stores a value into the field (beginning an edit when needed). False when refused.
    bool write(const QVariant &value);
    // Shows the field in the editor now.
    void refresh();
    // True while the link itself is changing the set (the editor ignores its own echo).
    bool busy() const { return m_busy > 0; }

    // Called whenever the editor should show the field again.
    std::function<void()> onShow;

private:
    void sourceChanged();

    QPointer<platform::dataqt::DataSource> m_source;
    QString m_fieldName;
    int m_busy = 0;
};

// A text longer than its string field holds (in code-page-950 bytes) is refused whole with the
// size message (EvException): the field would keep only the bytes that fit, and store what the
// user did not type. Every value the client composes into a field goes through this too.
void RequireFits(const platform::data::Field &field, const QVariant &value);
// RequireFits, then stores the value.
void SetWholeValue(platform::data::Field &field, const QVariant &value);

// Marks an editor as bound to a field for code and tests (markFieldEditor), and records whether
// the field is required in the dynamic property "evRequired".
void markBoundEditor(QWidget *editor, const EvFieldLink &link);
