#include "library/ui/editors/evlinebinding.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "library/ui/everror.h"
#include "platform/data/dataset.h"

using platform::data::Field;

namespace {

QString plainText(const Field &f)
{
    return f.asString();
}

QString shownText(const Field &f)
{
    return f.displayText();
}

// Whether storing `value` would leave the field as it is.
bool sameValue(const Field &f, const QVariant &value)
{
    const bool empty = !value.isValid() || value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
    if (f.isNull() || empty)
        return f.isNull() && empty;
    const QVariant held = f.value();
    if (held.typeId() == value.typeId())
        return held == value;
    return value.typeId() == QMetaType::QString && value.toString() == f.asString();
}

std::optional<QVariant> asTyped(const QString &text)
{
    return QVariant(text);
}

} // namespace

EvLineBinding::EvLineBinding(QLineEdit *editor, platform::dataqt::DataSource *source, const QString &fieldName,
                             Converter converter)
    : QObject(editor), m_editor(editor), m_link(new EvFieldLink(editor, source, fieldName)),
      m_converter(std::move(converter))
{
    if (!m_converter.editText)
        m_converter.editText = plainText;
    if (!m_converter.displayText)
        m_converter.displayText = shownText;
    if (!m_converter.parse)
        m_converter.parse = asTyped;
    m_link->onShow = [this] { show(); };
    connect(editor, &QLineEdit::textEdited, this, [this] {
        m_refusedText.reset();
        if (!m_showing && !touch())
            show();
    });
    editor->installEventFilter(this);
    show();
}

bool EvLineBinding::touch()
{
    if (m_forcedReadOnly)
        return false;
    // Also after a held refused text, whose edit may since have been stored or cancelled.
    if (!m_link->beginEdit())
        return false;
    m_modified = true;
    return true;
}

void EvLineBinding::setForcedReadOnly(bool on)
{
    m_forcedReadOnly = on;
    show();
}

bool EvLineBinding::post()
{
    if (!m_modified)
        return true;
    const QString typed = m_editor->text();
    platform::data::Field *f = m_link->field();
    const bool unchanged = f && typed == shownNow(*f);
    const std::optional<QVariant> value = unchanged ? std::optional<QVariant>() : m_converter.parse(typed);
    if (unchanged || (f && value && sameValue(*f, *value))) {
        // Typed back to what the field holds: no change, and no edit left open by it.
        m_modified = false;
        platform::dataqt::DataSource *source = m_link->DataSource();
        if (source && source->dataSet().inEditOrInsert() && !source->dataSet().modified())
            everror::guard([&] { source->dataSet().cancel(); });
        show();
        return true;
    }
    // Leaving the editor, or the message itself taking the focus, reports the same text once.
    m_refusedText = typed;
    if (!value) {
        // The typed text stays in the editor for the user to correct.
        everror::show(std::make_exception_ptr(EvEditValueError(f ? f->displayLabel() : m_link->FieldName())));
        return false;
    }
    // While the value is written the editor keeps the typed text: a refused value (too long,
    // out of range) stays there for the user to correct.
    if (!m_link->write(*value)) {
        if (!m_link->DataSource() || !m_link->DataSource()->dataSet().inEditOrInsert())
            reset();
        return false;
    }
    m_refusedText.reset();
    m_modified = false;
    show();
    emit stored();
    return true;
}

QString EvLineBinding::shownNow(const platform::data::Field &f) const
{
    if (f.isNull())
        return QString();
    return m_editor->isReadOnly() ? m_converter.displayText(f) : m_converter.editText(f);
}

void EvLineBinding::reset()
{
    m_refusedText.reset();
    m_modified = false;
    show();
}

void EvLineBinding::show()
{
    platform::data::Field *f = m_link->field();
    const bool editing = m_modified && m_link->DataSource() && m_link->DataSource()->dataSet().inEditOrInsert();
    // A text the field refused stays until the user changes it or takes it back (Escape), also
    // where the set has since been stored, cancelled or read again: nothing replaces it unseen.
    const bool holdingRefused = m_modified && m_refusedText && *m_refusedText == m_editor->text();
    // An unposted row or an unopened set may still be typed into: the typing makes the row.
    const bool canType = f ? m_link->canModify() : (m_link->DataSource() && m_link->DataSource()->dataSet().active());
    m_editor->setReadOnly(m_forcedReadOnly || !canType);
    if (editing || holdingRefused)
        return;
    m_modified = false;
    m_refusedText.reset();
    m_showing = true;
    const QString text = !f || f->isNull()                ? QString()
        : m_editor->hasFocus() && !m_editor->isReadOnly() ? m_converter.editText(*f)
                                                          : m_converter.displayText(*f);
    if (m_editor->text() != text)
        m_editor->setText(text);
    m_showing = false;
}

bool EvLineBinding::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_editor)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (!m_modified)
            show();
        break;
    case QEvent::FocusOut:
        // A text already refused is not reported again until the user changes it; storing it
        // is asked again by whatever stores or closes (post).
        if (!m_refusedText || *m_refusedText != m_editor->text())
            post();
        show();
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            post();
            // The window goes on: a dialog moves to the next control.
            return false;
        }
        if (key->key() == Qt::Key_Escape && m_modified) {
            reset();
            platform::dataqt::DataSource *source = m_link->DataSource();
            if (source && source->dataSet().inEditOrInsert() && !source->dataSet().modified())
                source->dataSet().cancel();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
