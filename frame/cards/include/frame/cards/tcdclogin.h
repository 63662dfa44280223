#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "frame/cards/cardenvironment.h"
#include "frame/cards/tbasecdc.h"

// The citizen certificate card for the login: finds the card, reads its holder and
// validity, and has the card check the PIN. Every check opens the token, reads and closes
// it again, so a card pulled between two PIN rounds is noticed at the next check.
class TCDCLogin : public TBaseCDC
{
public:
    explicit TCDCLogin(CardEnvironment environment = {});

    // Finds a card and reads its data into the fields. False when there is no card or the
    // card's type is not one the login knows; with bShowMessage a missing card raises
    // "請確認讀卡機已正確安裝，憑證卡片已可正常讀取。" instead. Library failures raise
    // CardError("無法正常使用憑證管理工具").
    bool CheckCardType(bool bShowMessage = false);
    // Whether the clock lies within the card's validity; shows why not.
    bool CheckValid();
    // Has the card check the PIN (after CheckCardType and CheckValid pass); shows why a
    // refused PIN was refused. With bLogout the token is closed after a success.
    bool VerifyUserPIN(const QByteArray &sPin, bool bLogout = true, bool bShowMessage = true);

    QDateTime FCardDate;  // start of validity, Taiwan time
    QDateTime FLimitDate; // end of validity, Taiwan time
    int FCardType = 0;
    QString FCardID;
    QString FCardName;
    QString FCardSerialNumber;

private:
    bool FindTokenSlot();
    bool ReadCardInfo();
    QString readText(HiSecureGetTextFn getter);
    QDateTime readBound(HiSecureGetTimeFn getter);
    void closeToken();
    void showMessage(const QString &text) const;
    QDateTime now() const;

    CardEnvironment environment_;
};
