#pragma once

#include <QString>

// The message of a chosen file that holds nothing: it would become an attachment without
// contents, and is refused when it is picked.
inline QString EmptyFileRefusal(const QString &path)
{
    return QStringLiteral("檔案:") + path + QStringLiteral("是空檔案(0 位元組),取消上傳");
}
