#pragma once

#include <QString>
#include <QStringList>

namespace columntext {

// One field's display-independent text in every row of an open data set, in row order
// (empty when the set is closed). Moves the set's cursor.
template <class Set>
QStringList values(Set &set, const char *field)
{
    QStringList out;
    if (!set.Active())
        return out;
    set.First();
    while (!set.Eof()) {
        out << set.FieldByName(QString::fromLatin1(field)).asString();
        set.Next();
    }
    return out;
}

} // namespace columntext
