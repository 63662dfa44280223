/*
 * Compares statuses by their code-page-950 bytes, so two texts match exactly when the server would
 * store them alike.
 */
#include "filings/family/status.h"

#include "platform/text/qt/cp950qt.h"

namespace filings::status {

bool same(const QString &a, const QString &b)
{
    return platform::cp950::encode(a) == platform::cp950::encode(b);
}

bool isOneOf(const QString &status, const QStringList &statuses)
{
    // The status is encoded once; an empty list gives false.
    const QByteArray mine = platform::cp950::encode(status);
    for (const QString &s : statuses) {
        if (platform::cp950::encode(s) == mine)
            return true;
    }
    return false;
}

} // namespace filings::status
