// The certificate card end to end: our signing library over SoftHSM2, with certificates
// made by OpenSSL for each kind of card.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTimeZone>

#include "cdc_test_support.h"
#include "frame/cards/carderror.h"
#include "softhsm_rig.h"

namespace {

// Parses the text as a wall-clock time with no zone, then setTimeZone relabels that same
// wall-clock time as UTC instead of converting it from local time, so "2026-01-10T00:00:00" means
// midnight UTC whatever zone the test machine runs in.
QDateTime utc(const char *text)
{
    QDateTime t = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
    t.setTimeZone(QTimeZone::utc());
    return t;
}

// Keeps the same instant but shows it at a fixed UTC+8 offset, so only the wall-clock fields
// change; this matters when the result is formatted as a date, as in the expiry message.
QDateTime taiwan(const QDateTime &t)
{
    return t.toTimeZone(QTimeZone(8 * 3600));
}

// Collects every message the card object reports. The lambda captures this, so a Shown must
// outlive any login built from its environment, which is why each test declares it before the
// login. When no clock is given, an empty one is passed on.
struct Shown {
    QStringList messages;
    CardEnvironment environment(const QString &folder, std::function<QDateTime()> clock = {})
    {
        return CardEnvironment{folder, std::move(clock), [this](const QString &m) { messages << m; }};
    }
};

// Returns the message of a CardError thrown by the action, or a fixed sentinel text when nothing
// is thrown, so a missing error shows up in the comparison. Exceptions of other types are not
// caught and reach the test framework.
QString raisedBy(const std::function<void()> &action)
{
    try {
        action();
    } catch (const CardError &e) {
        return e.message();
    }
    return QStringLiteral("(nothing raised)");
}

// Sets only the policy, serial number and common name; validity bounds, signing use and the
// serial-beside-name layout keep TestCertificate's defaults unless a test changes them.
TestCertificate certificate(std::string policy, std::string serialNumber, std::string name)
{
    TestCertificate c;
    c.policyOid = std::move(policy);
    c.serialNumber = std::move(serialNumber);
    c.commonName = std::move(name);
    return c;
}

} // namespace

TEST(CitizenCard, ReadsEachKindOfCard)
{
    // Each case pairs a certificate with what CheckCardType should report. A policy that is not
    // recognised, or no policy at all, still yields the name but gives type 0, an empty ID and a
    // false result. A rare character comes back as "?" in either spelling.
    struct Case {
        const char *what;
        TestCertificate cert;
        bool usable;
        int type;
        QString id;
        QString name;
    } cases[] = {
        {"citizen", certificate("2.16.886.1.100.3.1.1", "1234", "王小明"), true, 1, "1234", "王小明"},
        {"organisation", certificate("2.16.886.1.100.3.2.2.1.1", "12345678", "某某股份有限公司"), true, 2, "12345678",
         "某某股份有限公司"},
        {"entity", certificate("2.16.886.1.100.3.2.3.4", "2.16.886.101.20003.20065", "某某機關"), true, 24,
         "2.16.886.101.20003.20065", "某某機關"},
        {"serialNumber inside the name's item",
         [] {
             auto c = certificate("2.16.886.1.100.3.1.1", "1234", "王小明");
             c.serialNumberBesideName = true;
             return c;
         }(),
         true, 1, "1234", "王小明"},
        {"unknown type: no ID", certificate("1.2.3.4", "1234", "王小明"), false, 0, "", "王小明"},
        {"no policy at all", certificate("", "1234", "王小明"), false, 0, "", "王小明"},
        {"rare character spelled out", certificate("2.16.886.1.100.3.1.1", "1234", "王#<U+2A6A5>明"), true, 1, "1234",
         "王?明"},
        {"rare character as such", certificate("2.16.886.1.100.3.1.1", "1234", "王𪚥明"), true, 1, "1234", "王?明"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SoftHsmCard card({c.cert});
        Shown shown;
        // Constructing the observed login resets the shared static call counts, so the counts
        // checked below cover only this case's card.
        ObservedCDCLogin login(shown.environment(card.programFolder()));
        EXPECT_EQ(login.CheckCardType(), c.usable);
        EXPECT_EQ(login.FCardType, c.type);
        EXPECT_EQ(login.FCardID, c.id);
        EXPECT_EQ(login.FCardName, c.name);
        // The expected card serial number is the same in every case, unlike the certificate's
        // serialNumber field, which is what ends up in FCardID.
        EXPECT_EQ(login.FCardSerialNumber, QStringLiteral("0a1b2c3d"));
        // The bounds are the certificate's, in Taiwan time, to the second.
        const QDateTime notBefore =
            QDateTime::fromSecsSinceEpoch(c.cert.notBefore.toSecsSinceEpoch(), QTimeZone::utc());
        // notBefore is rebuilt from whole seconds, so any milliseconds in the test certificate's
        // time drop out. QDateTime equality compares instants, which is why the UTC+8 offset is
        // checked separately on the next line.
        EXPECT_EQ(login.FCardDate, notBefore);
        EXPECT_EQ(login.FCardDate.offsetFromUtc(), 8 * 3600);
        EXPECT_EQ(login.FLimitDate.toSecsSinceEpoch(), c.cert.notAfter.toSecsSinceEpoch());
        // Reading opened the token once and closed it again.
        EXPECT_EQ(ObservedCDCLogin::calls.sessionsOpened, 1);
        EXPECT_EQ(ObservedCDCLogin::calls.tokensClosed, 1);
        EXPECT_EQ(ObservedCDCLogin::calls.certificatesFreed, 1);
        EXPECT_FALSE(login.tokenOpen());
        // No case shows a message, not even the unusable ones, so an unrecognised policy makes
        // CheckCardType return false without telling the user.
        EXPECT_TRUE(shown.messages.isEmpty());
    }
}

TEST(CitizenCard, ReadsTheSignatureCertificateNotTheEncryptionOne)
{
    // forSigning false marks this as the encryption certificate. It is placed first on the card,
    // so a reader that took the first certificate would report the name of this certificate and
    // the ID "9999".
    TestCertificate encryption = certificate("2.16.886.1.100.3.1.1", "9999", "加密用");
    encryption.forSigning = false;
    SoftHsmCard card({encryption, certificate("2.16.886.1.100.3.1.1", "1234", "王小明")});
    Shown shown;
    TCDCLogin login(shown.environment(card.programFolder()));
    ASSERT_TRUE(login.CheckCardType());
    EXPECT_EQ(login.FCardName, QStringLiteral("王小明"));
    EXPECT_EQ(login.FCardID, QStringLiteral("1234"));
}

TEST(CitizenCard, NoCardInTheReader)
{
    struct Case {
        const char *what;
        bool initialiseToken;
    } cases[] = {{"empty reader", false}, {"card without certificate", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // initialiseToken false leaves the reader empty; true gives a token that holds no
        // certificate. Both must read as having no card, and VerifyUserPIN must refuse in both.
        SoftHsmCard card({}, c.initialiseToken);
        Shown shown;
        TCDCLogin login(shown.environment(card.programFolder()));
        EXPECT_FALSE(login.CheckCardType());
        EXPECT_EQ(login.FCardType, 0);
        EXPECT_TRUE(login.FCardName.isEmpty());
        EXPECT_FALSE(login.VerifyUserPIN(SoftHsmCard::kPin));
    }
    SoftHsmCard empty({}, false);
    Shown shown;
    TCDCLogin login(shown.environment(empty.programFolder()));
    // When given true, CheckCardType raises a CardError with this message instead of returning
    // false.
    EXPECT_EQ(raisedBy([&] { login.CheckCardType(true); }),
              QStringLiteral("請確認讀卡機已正確安裝，憑證卡片已可正常讀取。"));
}

TEST(CitizenCard, TheCardChecksThePin)
{
    SoftHsmCard card({certificate("2.16.886.1.100.3.1.1", "1234", "王小明")});
    Shown shown;
    // One login object is reused for every attempt, so the wrong PIN falls between correct ones.
    // The final correct PIN shows that the earlier failures in the same session do not block it.
    ObservedCDCLogin login(shown.environment(card.programFolder()));
    // One card through a whole session of attempts, as the PIN dialog would make them.
    struct Case {
        const char *pin;
        bool accepted;
        QString message;
    } cases[] = {
        {"123456", true, ""},
        {"654321", false, "密碼錯誤，剩餘兩次機會"},
        {"12345", false, "PIN碼長度必須是6~8碼間，不可太長或太短"},
        {"123456789", false, "PIN碼長度必須是6~8碼間，不可太長或太短"},
        {"", false, "PIN碼長度必須是6~8碼間，不可太長或太短"},
        {"123456", true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pin);
        shown.messages.clear();
        EXPECT_EQ(login.VerifyUserPIN(QByteArray(c.pin)), c.accepted);
        EXPECT_EQ(shown.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_FALSE(login.tokenOpen());
    }
    // pinsSent equals the number of cases, so even PINs of the wrong length, the empty one
    // included, reach the library's login call instead of being turned away beforehand.
    EXPECT_EQ(ObservedCDCLogin::calls.pinsSent, int(std::size(cases)));

    shown.messages.clear();
    // With the third argument false, the rejected PIN produces no message.
    EXPECT_FALSE(login.VerifyUserPIN("654321", true, false));
    EXPECT_TRUE(shown.messages.isEmpty());

    // Without logging out the token stays open for the caller; the next check closes it.
    EXPECT_TRUE(login.VerifyUserPIN(SoftHsmCard::kPin, false));
    EXPECT_TRUE(login.tokenOpen());
    EXPECT_TRUE(login.CheckCardType());
    EXPECT_FALSE(login.tokenOpen());
}

TEST(CitizenCard, ACardOutsideItsValidityNeverSeesThePin)
{
    // No clock is passed to these environments, so the bounds are set from the real current time:
    // expired ended yesterday, and notYetValid starts in two days.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    TestCertificate expired = certificate("2.16.886.1.100.3.1.1", "1234", "王小明");
    expired.notBefore = now.addYears(-2);
    expired.notAfter = now.addDays(-1);
    TestCertificate notYetValid = certificate("2.16.886.1.100.3.1.1", "1234", "王小明");
    notYetValid.notBefore = now.addDays(2);
    struct Case {
        const char *what;
        TestCertificate cert;
        QString message;
    } cases[] = {
        {"valid until yesterday", expired,
         "卡片使用期限逾期:" + taiwan(expired.notAfter).toString(QStringLiteral("yyyy/MM/dd"))},
        {"issued after today", notYetValid, "系統日期有誤:"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SoftHsmCard card({c.cert});
        Shown shown;
        ObservedCDCLogin login(shown.environment(card.programFolder()));
        EXPECT_FALSE(login.VerifyUserPIN(SoftHsmCard::kPin));
        EXPECT_EQ(shown.messages, QStringList{c.message});
        // No PIN reached the library, because validity is checked before the login call. The count
        // starts at zero because this case's constructor reset it.
        EXPECT_EQ(ObservedCDCLogin::calls.pinsSent, 0);
        EXPECT_FALSE(login.tokenOpen());
    }
}

TEST(CitizenCard, ValidityIsJudgedInTaiwanTime)
{
    TestCertificate cert = certificate("2.16.886.1.100.3.1.1", "1234", "王小明");
    cert.notBefore = utc("2026-01-10T00:00:00"); // 08:00 in Taiwan
    cert.notAfter = utc("2026-03-31T16:00:00");  // 2026/04/01 00:00 in Taiwan
    SoftHsmCard card({cert});
    QDateTime clock;
    Shown shown;
    // The clock lambda captures clock by reference, so each case below changes what the login sees
    // as "now" without building a new login.
    TCDCLogin login(shown.environment(card.programFolder(), [&clock] { return clock; }));
    ASSERT_TRUE(login.CheckCardType());
    EXPECT_EQ(login.FCardDate.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")), QStringLiteral("2026/01/10 08:00:00"));
    EXPECT_EQ(login.FLimitDate.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")), QStringLiteral("2026/04/01 00:00:00"));

    // At UTC+8, 2026-01-09T23:59:59 UTC is 2026/01/10 07:59:59. That is the right date but one
    // second before the 08:00 start, and it fails, so the start is compared to the second.
    // 2026-04-01T15:59:59 UTC is 2026/04/01 23:59:59 and passes, while one second later it is
    // 2026/04/02 and fails, so the whole limit day counts.
    struct Case {
        const char *clockUtc;
        bool valid;
        QString message;
    } cases[] = {
        {"2026-01-09T23:59:59", false, "系統日期有誤:"},
        {"2026-01-10T00:00:00", true, ""},
        {"2026-03-31T15:59:59", true, ""},
        {"2026-03-31T16:00:00", true, ""}, // the limit day itself, at its midnight
        {"2026-04-01T15:59:59", true, ""}, // still 2026/04/01 in Taiwan
        {"2026-04-01T16:00:00", false, "卡片使用期限逾期:2026/04/01"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.clockUtc);
        clock = utc(c.clockUtc);
        shown.messages.clear();
        // CheckValid judges against the bounds that CheckCardType read once above; only the clock
        // changes between cases.
        EXPECT_EQ(login.CheckValid(), c.valid);
        EXPECT_EQ(shown.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

TEST(CitizenCard, TheTokenIsClosedWhenReadingFails)
{
    SoftHsmCard card({certificate("2.16.886.1.100.3.1.1", "1234", "王小明")});
    Shown shown;
    ObservedCDCLogin login(shown.environment(card.programFolder()));
    // From here on, the library's subject-name call returns an error for this login.
    login.failSubjectDn();
    EXPECT_EQ(raisedBy([&] { login.CheckCardType(); }), QStringLiteral("無法正常使用憑證管理工具"));
    // Reading fails after the certificate was fetched, yet the certificate is still freed and the
    // token closed exactly once before the error reaches the caller.
    EXPECT_EQ(ObservedCDCLogin::calls.certificatesFreed, 1);
    EXPECT_EQ(ObservedCDCLogin::calls.tokensClosed, 1);
    EXPECT_FALSE(login.tokenOpen());
}

TEST(CitizenCard, LibraryThatCannotServe)
{
    SoftHsmCard card({certificate("2.16.886.1.100.3.1.1", "1234", "王小明")});
    QTemporaryDir empty;
    QTemporaryDir partial;
    // The partial library is linked under the file name the code loads, so it is found by name but
    // lacks entry points.
    ASSERT_TRUE(QFile::link(QString::fromUtf8(FIRE_PARTIAL_LIBRARY_PATH),
                            QDir(partial.path()).filePath(QStringLiteral("HiSecure.dll"))));
    QTemporaryDir notALibrary;
    QFile junk(QDir(notALibrary.path()).filePath(QStringLiteral("HiSecure.dll")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // This file has the library's name but cannot be loaded, and it is reported exactly like a
    // missing library.
    junk.write("MZ this is no shared object");
    junk.close();

    struct Case {
        const char *what;
        QString folder;
        QString message;
    } cases[] = {
        {"no library", empty.path(), "未安裝憑證管理工具:HiSecure.dll"},
        {"a file that is no library", notALibrary.path(), "未安裝憑證管理工具:HiSecure.dll"},
        {"library lacking entry points", partial.path(), "無法正常使用憑證管理工具"},
        {"no PKCS#11 module beside it", card.folderWithoutModule(), "無法初始化函式庫HiCOSPKCS11.dll"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The constructor alone raises each error. The environment has no clock and no message
        // callback, so the message has to arrive through the thrown CardError.
        EXPECT_EQ(raisedBy([&] { TCDCLogin login(CardEnvironment{c.folder, {}, {}}); }), c.message);
    }
}
