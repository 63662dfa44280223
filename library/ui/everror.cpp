/*
 * Turns a captured exception into user-facing text and shows it through a handler that can be
 * swapped out. messageOf rethrows the pointer and picks the text by exception type: the class's
 * own message first, then what() of a standard exception, and a fixed fallback for anything else.
 * show passes the error to the installed handler, or to a message dialog when none is set. If
 * displaying the error throws, show only logs it.
 */
#include "library/ui/everror.h"

#include <QtGlobal>

#include "library/ui/evmessages.h"
#include "platform/data/errors.h"

// The message is always the fixed invalid-edit-value text; the caption is kept apart in m_caption
// and does not change the message.
EvEditValueError::EvEditValueError(const QString &caption)
    : EvException(QString::fromLatin1(platform::data::text::InvalidEditValue)), m_caption(caption)
{
}

namespace everror {

namespace {

void showDefault(std::exception_ptr error)
{
    ShowMessageDialog(messageOf(error));
}

Handler &current()
{
    // A function-local static is built on first use, so setHandler and show can run before or
    // after any other static is initialised.
    static Handler handler;
    return handler;
}

} // namespace

Handler setHandler(Handler handler)
{
    Handler previous = std::move(current());
    current() = std::move(handler);
    return previous;
}

QString messageOf(std::exception_ptr error)
{
    try {
        // A null pointer skips the rethrow and falls through to the fallback text below.
        if (error)
            std::rethrow_exception(error);
    } catch (const EvException &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    // Reached for a null pointer and for exceptions that derive from neither EvException nor
    // std::exception.
    return QStringLiteral("發生未預期的錯誤");
}

void show(std::exception_ptr error)
{
    try {
        if (current())
            current()(error);
        else
            showDefault(error);
    } catch (...) {
        // The display itself failed; there is nobody left to tell but the log.
        qCritical("error display failed while showing: %s", qUtf8Printable(messageOf(error)));
    }
}

} // namespace everror
