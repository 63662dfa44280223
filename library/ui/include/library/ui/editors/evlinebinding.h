#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "library/ui/editors/evfieldlink.h"

class QLineEdit;

// The field link of a single-line editor (text, mask, button, spin, date and time edits):
//   - not editing, it shows the field's display text (display format); with the focus, the
//     field's edit text;
//   - typing begins an edit of the set; leaving the editor or Enter stores the typed value in
//     the field (Enter then goes on to the window, which moves to the next control);
//   - Escape with an unstored change shows the field again, and when the set holds nothing
//     written since its edit began, cancels that edit too (a row the typing began is dropped);
//     Escape without a change goes on to the window;
//   - the editor is read-only whenever the field cannot be changed.
class EvLineBinding : public QObject
{
    Q_OBJECT
public:
    struct Converter {
        // Text shown while the editor has the focus.
        std::function<QString(const platform::data::Field &)> editText;
        // Text shown otherwise.
        std::function<QString(const platform::data::Field &)> displayText;
        // The value to store for a typed text; std::nullopt refuses the text.
        std::function<std::optional<QVariant>(const QString &)> parse;
    };

    EvLineBinding(QLineEdit *editor, platform::dataqt::DataSource *source, const QString &fieldName,
                  Converter converter = {});

    EvFieldLink *Link() const { return m_link; }
    // The editor's text is about to be changed by the user (a step, a picked date): begins the
    // edit as typing does. False when the field cannot be changed.
    bool touch();
    // Stores an unstored change in the field; a text equal to what the field shows is no change.
    // A text the field cannot read or refuses is reported and stays in the editor (still
    // unstored): false then.
    bool post();
    // Shows the field again, dropping an unstored change.
    void reset();
    bool modified() const { return m_modified; }
    // Keeps the editor read-only even when the field could be changed (static texts).
    void setForcedReadOnly(bool on);

signals:
    // A typed value went into the field.
    void stored();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void show();
    // The text the editor shows for the field now.
    QString shownNow(const platform::data::Field &f) const;

    QLineEdit *m_editor;
    EvFieldLink *m_link;
    Converter m_converter;
    bool m_modified = false;
    bool m_showing = false;
    // The text last refused, while it is still what the editor shows.
    std::optional<QString> m_refusedText;
    bool m_forcedReadOnly = false;
};
