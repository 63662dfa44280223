/*
 * A line edit for a date, a date and time, or a time alone, holding its value as a QDateTime.
 * Typed text is read through fixed lists of accepted forms and refused when it falls outside the
 * evlook date range. Leaving the edit commits the text through PostTypedText. That either stores
 * the value with SetValue, or reports an error and remembers the refused text. Kinds with a date
 * get a drop-down button that opens a popup calendar, and a click on it passes the picked date to
 * picked.
 */
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLocale>
#include <QStyle>

#include "library/ui/editors/evedits.h"
#include "library/ui/everror.h"
#include "library/ui/evlayoutitem.h"
#include "library/ui/evlook.h"

namespace {

// Tried in order by readDate, and the first form giving a valid date wins. Slash, dash and
// digits-only input are all accepted.
const char *const kDateForms[] = {"yyyy/MM/dd", "yyyy/M/d", "yyyy-MM-dd", "yyyy-M-d", "yyyyMMdd"};
// Used for time-only text and for the text after the first space in date-and-time text. A bare
// hour such as "9" reads as 09:00:00.
const char *const kTimeForms[] = {"HH:mm:ss", "H:m:s", "HH:mm", "H:m", "HH", "H"};

QDate readDate(const QString &text)
{
    for (const char *f : kDateForms) {
        const QDate date = QDate::fromString(text, QString::fromLatin1(f));
        if (date.isValid())
            return date;
    }
    return {};
}

} // namespace

std::optional<QDate> TevDateEdit::ParseDate(const QString &text)
{
    // Whitespace runs are collapsed first, and a date outside the evlook range is refused like
    // unreadable text.
    const QDate date = readDate(text.simplified());
    if (!date.isValid() || !inRange(date.startOfDay()))
        return std::nullopt;
    return date;
}

TevDateEdit::TevDateEdit(QWidget *parent, Kind kind, TcxTimeEditTimeFormat timeFormat)
    : QLineEdit(parent), m_kind(kind), m_timeFormat(timeFormat)
{
    if (m_kind != TimeOnly) {
        QAction *drop = AddEditButton(this, style()->standardIcon(QStyle::SP_ArrowDown), QStringLiteral("dropDown"));
        connect(drop, &QAction::triggered, this, &TevDateEdit::DropDown);
    }
    connect(this, &QLineEdit::editingFinished, this, [this] { commitText(); });
}

QString TevDateEdit::textFormat() const
{
    // DateTime shows seconds unless the format is tfHourMin, so only TimeOnly uses the hour-only
    // form.
    const QString time = m_timeFormat == tfHourMinSec ? QStringLiteral("HH:mm:ss")
        : m_timeFormat == tfHourMin                   ? QStringLiteral("HH:mm")
                                                      : QStringLiteral("HH");
    switch (m_kind) {
    case DateOnly:
        return QStringLiteral("yyyy/MM/dd");
    case DateTime:
        return QStringLiteral("yyyy/MM/dd ")
            + (m_timeFormat == tfHourMin ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
    case TimeOnly:
        return time;
    }
    return {};
}

bool TevDateEdit::inRange(const QDateTime &value)
{
    // An invalid value stands for an empty edit and counts as in range.
    if (!value.isValid())
        return true;
    return value.date() >= evlook::FirstDate() && value.date() <= evlook::FarDate();
}

std::optional<QDateTime> TevDateEdit::parse(const QString &text) const
{
    const QString t = text.simplified();
    // Empty text is an empty value, not a failure: it returns an invalid QDateTime rather than
    // nullopt.
    if (t.isEmpty())
        return QDateTime();
    QDateTime found;
    if (m_kind == TimeOnly) {
        for (const char *f : kTimeForms) {
            const QTime time = QTime::fromString(t, QString::fromLatin1(f));
            if (time.isValid()) {
                // A time alone is anchored on evlook::FirstDate, so the result is a valid
                // QDateTime inside the range.
                found = QDateTime(evlook::FirstDate(), time);
                break;
            }
        }
    } else {
        const QString datePart = t.section(u' ', 0, 0);
        // Split at the first space; everything after it, spaces included, is the time text.
        const QString timePart = t.section(u' ', 1);
        const QDate date = readDate(datePart);
        if (!date.isValid())
            return std::nullopt;
        // Without a time part the value is midnight of the date.
        QTime time(0, 0);
        if (!timePart.isEmpty()) {
            // A date-only edit refuses any text after the date.
            if (m_kind == DateOnly)
                return std::nullopt;
            time = QTime();
            for (const char *f : kTimeForms) {
                time = QTime::fromString(timePart, QString::fromLatin1(f));
                if (time.isValid())
                    break;
            }
            if (!time.isValid())
                return std::nullopt;
        }
        found = QDateTime(date, time);
    }
    if (!found.isValid() || !inRange(found))
        return std::nullopt;
    return found;
}

QString TevDateEdit::format(const QDateTime &value) const
{
    return value.isValid() ? value.toString(textFormat()) : QString();
}

bool TevDateEdit::SetValue(const QDateTime &value)
{
    // An out-of-range value is refused and nothing changes. Otherwise the text is rewritten even
    // when the value is equal, which reformats typed text, but ValueChanged fires only on a real
    // change.
    if (!inRange(value))
        return false;
    const bool changed = value != m_value;
    m_value = value;
    setText(format(value));
    if (changed)
        emit ValueChanged();
    return true;
}

void TevDateEdit::commitText()
{
    // A text already refused is not reported again until the user changes it.
    if (!m_refusedText || *m_refusedText != text())
        PostTypedText();
}

bool TevDateEdit::PostTypedText()
{
    const std::optional<QDateTime> v = parse(text());
    if (!v) {
        // The text stays for the user to correct; the value stays what it was.
        m_refusedText = text();
        // The error names the layout item's caption when there is one, else the widget's object
        // name.
        everror::show(std::make_exception_ptr(EvEditValueError(LayoutItem ? LayoutItem->Caption() : objectName())));
        return false;
    }
    // Forgetting the refused text means a later refusal of the same text is reported again.
    m_refusedText.reset();
    SetValue(*v);
    return true;
}

void TevDateEdit::picked(const QDateTime &value)
{
    SetValue(value);
}

void TevDateEdit::DropDown()
{
    // Time-only and read-only edits open no calendar.
    if (m_kind == TimeOnly || isReadOnly())
        return;
    auto *calendar = new QCalendarWidget(this);
    calendar->setWindowFlags(Qt::Popup);
    // The popup deletes itself when closed, so each drop-down builds a fresh calendar.
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    calendar->setObjectName(QStringLiteral("calendar"));
    // Month and day names in Chinese whatever the system's locale.
    calendar->setLocale(QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan));
    calendar->setDateRange(evlook::FirstDate(), evlook::FarDate());
    const std::optional<QDateTime> typed = parse(text());
    // A shown text the edit cannot read back (a display format with a time) leaves the value.
    const QDate start = typed && typed->isValid() ? typed->date()
        : m_value.isValid()                       ? m_value.date()
                                                  : QDate::currentDate();
    calendar->setSelectedDate(start);
    connect(calendar, &QCalendarWidget::clicked, this, [this, calendar](const QDate &date) {
        calendar->close();
        // A DateTime edit keeps the time of its current value; other kinds, or an empty value,
        // take midnight.
        const QTime time = m_kind == DateTime && m_value.isValid() ? m_value.time() : QTime(0, 0);
        picked(QDateTime(date, time));
    });
    // Placed just below the edit's lower-left corner, in global coordinates.
    calendar->move(mapToGlobal(QPoint(0, height())));
    calendar->show();
}
