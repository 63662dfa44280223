/*
 * Makes new GUIDs as a QUuid, as text, or as bare hex with the braces and hyphens removed.
 */
#include "library/files.h"

#include "platform/guid.h"

void NewGuid(QUuid &aGuid)
{
    aGuid = QUuid::createUuid();
}

QString NewGuidString()
{
    return platform::newGuidText();
}

QString NewGuidHex()
{
    QString text = NewGuidString();
    RemoveChars(text, u"{}-");
    return text;
}
