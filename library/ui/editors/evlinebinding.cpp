#include "editors/evlinebinding.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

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
    if (!m_modified && !m_link->beginEdit())
        return false;
    m_modified = true;
    return true;
}

void EvLineBinding::setForcedReadOnly(bool on)
{
    m_forcedReadOnly = on;
    show();
}

void EvLineBinding::post()
{
    if (!m_modified)
        return;
    m_modified = false;
    const std::optional<QVariant> value = m_converter.parse(m_editor->text());
    if (!value) {
        QApplication::beep();
        show();
        return;
    }
    if (m_link->write(*value))
        emit stored();
}

void EvLineBinding::reset()
{
    m_modified = false;
    show();
}

void EvLineBinding::show()
{
    platform::data::Field *f = m_link->field();
    const bool editing = m_modified && m_link->DataSource() && m_link->DataSource()->dataSet().inEditOrInsert();
    // An unposted row or an unopened set may still be typed into: the typing makes the row.
    const bool canType = f ? m_link->canModify() : (m_link->DataSource() && m_link->DataSource()->dataSet().active());
    m_editor->setReadOnly(m_forcedReadOnly || !canType);
    if (editing)
        return;
    m_modified = false;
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
