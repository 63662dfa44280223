/*
 * Keeps the marker path in one function-local static, so HasDebugMarker tests whichever path
 * SetDebugMarkerPath last stored.
 */
#include "library/data/diagnostic.h"

#include <QFileInfo>

namespace {

QString &markerPath()
{
    static QString path = kDefaultDebugMarkerPath;
    return path;
}

} // namespace

bool HasDebugMarker()
{
    return QFileInfo::exists(markerPath());
}

void SetDebugMarkerPath(const QString &path)
{
    markerPath() = path.isEmpty() ? kDefaultDebugMarkerPath : path;
}

QString DebugMarkerPath()
{
    return markerPath();
}
