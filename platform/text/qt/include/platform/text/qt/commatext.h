#pragma once

#include <QString>
#include <QStringList>

// Comma texts: the one format of drop-down item lists, memo values of the form pages and the
// comma lists of SQL conditions. The reader and the writer agree: reading what the writer
// made gives the same non-empty list back.
namespace platform::text {

// The items of a comma text. Blanks (U+0001 to U+0020) before an item are skipped; an item
// ends at a comma or a blank, unless it begins with a double quote: then it runs to the
// closing quote, may hold commas and blanks, and a doubled quote inside stands for one
// (text glued to the closing quote still belongs to the item). Two commas give an empty
// item between them; a trailing comma an empty last item. An empty text gives no items.
QStringList SplitCommaText(const QString &aText);

// The writer: items joined by ","; an item holding a double quote, a comma or a character
// U+0001 to U+0020 is written in double quotes with each inner quote doubled. A list of
// exactly one empty item is written as two double quotes; no items give the empty text.
QString JoinCommaText(const QStringList &aItems);

// The characters of aText one a line, each followed by LF; "(" and ")" become the vertical
// forms "︵" and "︶". Captions of narrow, tall cells are written this way.
QString ToVerticalText(const QString &aText);

} // namespace platform::text
