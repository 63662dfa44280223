/*
 * Maps a card's ID and holder name to the user ID sent to the server, choosing the rule by the
 * ID's length; "A123456789" with holder "X" gives "6789X".
 */
#include "frame/login/core/userid.h"

QString CitizenCardUserId(const QString &cardId, const QString &holderName)
{
    const qsizetype length = cardId.size();
    if (length == 4)
        return cardId + holderName;
    if (length == 10)
        return cardId.right(4) + holderName;
    if (length > 15)
        return cardId.right(12);
    return cardId;
}

QString HealthCardUserId(const QString &nationalId, const QString &holderName)
{
    return nationalId.size() == 10 ? nationalId.right(4) + holderName : nationalId;
}
