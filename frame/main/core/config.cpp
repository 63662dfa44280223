/*
 * Answers questions about the start configuration: whether the test access code was given, the
 * session's client ID, and the trimmed base address.
 */
#include "frame/main/core/config.h"

QString FrameConfig::defaultBaseUrl()
{
    return QStringLiteral(FIRE_SERVER_BASE_URL);
}

bool HasTestAccessCode(const QStringList &arguments)
{
    return kTestAccessCodeAccepted && arguments.size() > 1 && arguments.at(1) == kTestAccessCode;
}

QUuid SessionClientId(const QStringList &arguments)
{
    return HasTestAccessCode(arguments) ? QUuid(kTestAccessCode) : QUuid::createUuid();
}

QString NormalizedBaseUrl(const QString &url)
{
    QString trimmed = url.trimmed();
    while (trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    return trimmed;
}
