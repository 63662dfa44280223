#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <stdexcept>

// A failure whose message is meant for the user (Chinese text).
class EvException : public std::runtime_error
{
public:
    explicit EvException(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// A typed text its field cannot read (a date or number that does not parse). The message is the
// data engine's own text, which the main window shows in Chinese; the caption names the field.
class EvEditValueError : public EvException
{
public:
    explicit EvEditValueError(const QString &caption);
    const QString &caption() const { return m_caption; }

private:
    QString m_caption;
};

// The one place where an exception caught at a button, action or other slot is shown to the user.
// Exceptions must never unwind through Qt's event loop: every boundary catches and hands them here.
namespace everror {

using Handler = std::function<void(std::exception_ptr)>;

// Replaces the display (the main window installs one that translates data-engine messages);
// an empty handler restores the default, a message dialog. Returns the previous handler.
Handler setHandler(Handler handler);

// Shows the exception through the current handler. Never throws.
void show(std::exception_ptr error);

// The user-facing text of an exception.
QString messageOf(std::exception_ptr error);

// Runs f; an exception is shown and false returned.
template <class F>
bool guard(F &&f) noexcept
{
    try {
        f();
        return true;
    } catch (...) {
        show(std::current_exception());
        return false;
    }
}

} // namespace everror
