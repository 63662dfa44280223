#pragma once

#include <QDate>
#include <QString>
#include <functional>

// The replacement-date cell of the extinguisher, signage and lighting forms: its button asks
// for the date of replacement ("處置措施", one date edit "更新日期") and writes the action taken.

struct TReplacementDateAnswer {
    bool Accepted = false; // OK rather than cancel
    QDate Date;            // invalid when the date edit was left empty
};

// The cell's text after the answer: OK with a date gives the date as "yyyy/mm/dd" followed
// by "更換新品", OK without one "更換新品" alone (whatever the cell held is replaced); cancel
// leaves aCurrent.
QString ReplacementDateText(const QString &aCurrent, const TReplacementDateAnswer &aAnswer);

// Asks through aAsk (the dialog, or a test's answer) and returns the new text.
QString AskReplacementDate(const QString &aCurrent, const std::function<TReplacementDateAnswer()> &aAsk);
