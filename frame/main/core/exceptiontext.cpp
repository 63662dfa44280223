#include "frame/main/core/exceptiontext.h"

#include <QtGlobal>

namespace {

const QString kServerNotLogin = QStringLiteral("An exception was raised on the server: 使用者未登入");
const QString kMustHaveValue = QStringLiteral(" must have a value");

} // namespace

std::optional<QString> ApplicationExceptionText(const QString &message)
{
    if (message == kServerNotLogin)
        return std::nullopt;
    if (message.contains(kMustHaveValue)) {
        // "Field 'NAME' must have a value": characters 7 to length - 18 are the quoted name.
        // A shorter text has no such part; it must not turn into the rest of the string.
        const QString name = message.mid(6, qMax(0, message.size() - 24));
        return QStringLiteral("欄位") + name + QStringLiteral("為必要輸入欄位");
    }
    if (message == QLatin1String("Key violation."))
        return QStringLiteral("資料重複，無法新增");
    if (message == QLatin1String("Field value required."))
        return QStringLiteral("必要欄位值不可空白");
    if (message == QLatin1String("The edit value is invalid"))
        return QStringLiteral("欄位格式不符");
    if (message.contains(QLatin1String("Data is read only."))
        || message.contains(QLatin1String("Cannot modify a read-only dataset")))
        return QStringLiteral("您只有查詢資料的權限");
    return message;
}
