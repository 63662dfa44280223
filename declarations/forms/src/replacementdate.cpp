#include "declarations/forms/replacementdate.h"

QString ReplacementDateText(const QString &aCurrent, const TReplacementDateAnswer &aAnswer)
{
    if (!aAnswer.Accepted)
        return aCurrent;
    const QString done = QStringLiteral("更換新品");
    // A fixed pattern, never the machine's locale: the department reads this text.
    return aAnswer.Date.isValid() ? aAnswer.Date.toString(QStringLiteral("yyyy/MM/dd")) + done : done;
}

QString AskReplacementDate(const QString &aCurrent, const std::function<TReplacementDateAnswer()> &aAsk)
{
    return ReplacementDateText(aCurrent, aAsk());
}
