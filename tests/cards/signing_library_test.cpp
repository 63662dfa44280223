// Our signing library's own contract, called directly over SoftHSM2.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <optional>
#include <string>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "frame/cards/cdcrules.h"
#include "platform/signing/hisecure.h"
#include "softhsm_rig.h"

namespace {

// The library loaded from a rig's program folder, as the client loads it.
class Library
{
public:
    // Uses RTLD_NOW so that unresolved symbols make the load fail here rather than at the first
    // call; the dlerror text becomes the exception message.
    explicit Library(const QString &folder)
    {
        handle_ = dlopen(QFile::encodeName(QDir(folder).filePath("HiSecure.dll")).constData(), RTLD_NOW);
        if (!handle_)
            throw std::runtime_error(dlerror());
    }
    // Because the constructor throws instead of keeping a null handle, handle_ is always valid at
    // this point.
    ~Library() { dlclose(handle_); }

    // Casts the symbol to the given entry-point type, throwing "missing <name>" when it is not
    // exported.
    template <typename Fn>
    Fn get(const char *name) const
    {
        auto fn = reinterpret_cast<Fn>(dlsym(handle_, name));
        if (!fn)
            throw std::runtime_error(std::string("missing ") + name);
        return fn;
    }

private:
    void *handle_;
};

struct OpenCard {
    explicit OpenCard(const QString &folder) : library(folder)
    {
        // "HiCOSPKCS11.dll" is the module name the client passes; the rig's program folder holds a
        // link of that name to SoftHSM2.
        EXPECT_EQ(library.get<HiSecureInitLibraryFn>("InitLibrary")("HiCOSPKCS11.dll", &p11), HISECURE_OK);
    }
    // CloseLibrary runs in the body, before the library member is unloaded.
    ~OpenCard() { library.get<HiSecureCloseLibraryFn>("CloseLibrary")(&p11); }

    Library library;
    PKCS11 p11{};
};

} // namespace

TEST(SigningLibrary, SlotsAndTokens)
{
    SoftHsmCard card({TestCertificate{}});
    OpenCard open(card.programFolder());
    // count is both the capacity passed in and the number of slots written on return.
    uint32_t slotList[10];
    uint32_t count = 10;
    ASSERT_EQ(open.library.get<HiSecureGetSlotIDFn>("GetSlotID")(&open.p11, slotList, &count), HISECURE_OK);
    // SoftHSM2 lists the initialised token, then a blank slot; the client sees indexes.
    ASSERT_EQ(count, 2u);
    // The returned slot IDs are the indexes 0 and 1 rather than SoftHSM2's own slot IDs.
    EXPECT_EQ(slotList[0], 0u);
    EXPECT_EQ(slotList[1], 1u);
    const auto present = open.library.get<HiSecureIsTokenPresentFn>("IsTokenPresent");
    EXPECT_EQ(present(&open.p11, 0), 1u);
    EXPECT_EQ(present(&open.p11, 1), 0u);
    // An index beyond the list reports no token instead of failing.
    EXPECT_EQ(present(&open.p11, 99), 0u);

    // A capacity smaller than the list: only that many are written.
    uint32_t one[2] = {77, 77};
    count = 1;
    ASSERT_EQ(open.library.get<HiSecureGetSlotIDFn>("GetSlotID")(&open.p11, one, &count), HISECURE_OK);
    EXPECT_EQ(count, 1u);
    // The untouched sentinel in one[1] shows that nothing was written past the capacity, and count
    // reports the 1 written rather than the 2 available.
    EXPECT_EQ(one[1], 77u);
}

TEST(SigningLibrary, PinResultsAndStatusWords)
{
    SoftHsmCard card({TestCertificate{}});
    OpenCard open(card.programFolder());
    uint32_t slotList[10];
    uint32_t count = 10;
    // Only slotList[0], the initialised token, is used below.
    open.library.get<HiSecureGetSlotIDFn>("GetSlotID")(&open.p11, slotList, &count);
    const auto login = open.library.get<HiSecureLoginTokenFn>("LoginToken");

    // The cases run in order against one record, so each one starts from the token state the
    // previous one left behind.
    struct Case {
        const char *pin;
        uint32_t result;
        uint32_t statusWord;
        bool open;
    } cases[] = {
        {nullptr, HISECURE_OK, HISECURE_SW_NONE, true}, {"654321", 0xDA0000A0, HISECURE_SW_COUNT_LOW, false},
        {"12345", 0xDA0000A2, HISECURE_SW_NONE, false}, {"123456789", 0xDA0000A2, HISECURE_SW_NONE, false},
        {"123456", HISECURE_OK, HISECURE_SW_OK, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pin ? c.pin : "(no PIN)");
        // The sentinel 12345 catches a status word the library fails to write.
        uint32_t statusWord = 12345;
        EXPECT_EQ(login(&open.p11, slotList[0], c.pin, &statusWord), c.result);
        EXPECT_EQ(statusWord, c.statusWord);
        EXPECT_EQ(open.p11.token != nullptr, c.open);
    }
    // An unknown slot is refused, and a null status-word pointer is accepted.
    EXPECT_EQ(login(&open.p11, 5, nullptr, nullptr), HISECURE_E_NO_SLOT);
    EXPECT_EQ(open.library.get<HiSecureLogoutTokenFn>("LogoutToken")(&open.p11), HISECURE_OK);
    EXPECT_EQ(open.p11.token, nullptr);
}

// The PIN message counts down and locks as the token's flags report it; the right PIN after a
// lock is refused too.
TEST(SigningLibrary, WrongPinsCountDownAndLockAsTheTokenReports)
{
    // Loads the built library straight from its own folder, using a module that counts wrong PINs,
    // so no SoftHSM rig is needed.
    Library library(QFileInfo(QStringLiteral(FIRE_HISECURE_PATH)).absolutePath());
    PKCS11 p11{};
    ASSERT_EQ(library.get<HiSecureInitLibraryFn>("InitLibrary")(FIRE_COUNTING_TOKEN_PATH, &p11), HISECURE_OK);
    uint32_t slotList[4];
    uint32_t count = 4;
    ASSERT_EQ(library.get<HiSecureGetSlotIDFn>("GetSlotID")(&p11, slotList, &count), HISECURE_OK);
    // The counting module exposes a single slot, which is why index 0 is used below.
    ASSERT_EQ(count, 1u);
    const auto login = library.get<HiSecureLoginTokenFn>("LoginToken");
    // Two wrong PINs count down, and the right PIN in between resets the count. Three in a row
    // lock the token, after which even the right PIN gets the lock code and message.
    struct Case {
        const char *pin;
        uint32_t result;
        const char *message; // as the PIN dialog shows it; nullptr for none
    } cases[] = {
        {"123456", HISECURE_OK, nullptr},
        {"654321", 0xDA0000A0, "密碼錯誤，剩餘兩次機會"},
        {"123456", HISECURE_OK, nullptr}, // the right PIN starts the count again
        {"654321", 0xDA0000A0, "密碼錯誤，剩餘兩次機會"},
        {"654321", 0xDA0000A0, "密碼錯誤，剩餘一次機會"},
        {"654321", 0xDA0000A4, "密碼錯誤，卡片已鎖卡"},
        {"123456", 0xDA0000A4, "密碼錯誤，卡片已鎖卡"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pin);
        uint32_t statusWord = 12345;
        const uint32_t result = login(&p11, 0, c.pin, &statusWord);
        EXPECT_EQ(result, c.result);
        if (result != HISECURE_OK) {
            // The message is built from the result and the status word by the same rule the PIN
            // dialog uses; an empty optional is compared as an empty string.
            const std::optional<QString> message = cdc::pinMessage(result, statusWord);
            EXPECT_EQ(message.value_or(QString()), c.message ? QString::fromUtf8(c.message) : QString());
        }
        // Logging out after every case makes each login start from a closed token.
        library.get<HiSecureLogoutTokenFn>("LogoutToken")(&p11);
    }
    library.get<HiSecureCloseLibraryFn>("CloseLibrary")(&p11);
}

TEST(SigningLibrary, CertificateFieldsNeverOverrunTheBuffer)
{
    TestCertificate cert;
    // Times with nonzero hours, minutes and seconds give every time field a distinct value to
    // check.
    cert.notBefore = QDateTime::fromString("2026-01-10T01:02:03Z", Qt::ISODate);
    cert.notAfter = QDateTime::fromString("2031-12-31T23:59:58Z", Qt::ISODate);
    SoftHsmCard card({cert});
    OpenCard open(card.programFolder());
    uint32_t slotList[10];
    uint32_t count = 10;
    open.library.get<HiSecureGetSlotIDFn>("GetSlotID")(&open.p11, slotList, &count);
    ASSERT_EQ(open.library.get<HiSecureLoginTokenFn>("LoginToken")(&open.p11, slotList[0], nullptr, nullptr), 0u);
    HiSecureCert sig = nullptr;
    ASSERT_EQ(open.library.get<HiSecureGetSignatureCertFn>("GetSignatureCert")(&open.p11, &sig), HISECURE_OK);
    ASSERT_NE(sig, nullptr);

    const auto dnOf = open.library.get<HiSecureGetSubjectDNFn>("GetSubjectDN");
    // dn.size() counts UTF-8 bytes, so each CJK character of the name adds three.
    const std::string dn = "C=TW,CN=王小明,serialNumber=1234";
    struct Case {
        uint32_t capacity;
        uint32_t result;
        uint32_t length;
    } cases[] = {
        {256, HISECURE_OK, uint32_t(dn.size())},
        {uint32_t(dn.size()), HISECURE_OK, uint32_t(dn.size())},
        {uint32_t(dn.size() - 1), HISECURE_E_BUFFER_TOO_SMALL, uint32_t(dn.size())},
        {0, HISECURE_E_BUFFER_TOO_SMALL, uint32_t(dn.size())},
    };
    // The capacity must hold the DN without a terminator. On BUFFER_TOO_SMALL, length reports the
    // size needed, so a caller can retry with that size.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.capacity);
        char buffer[300];
        // The '#' fill shows which bytes the call wrote.
        std::memset(buffer, '#', sizeof buffer);
        uint32_t length = c.capacity;
        EXPECT_EQ(dnOf(sig, HISECURE_DN_PLAIN, buffer, &length), c.result);
        EXPECT_EQ(length, c.length);
        if (c.result == HISECURE_OK) {
            EXPECT_EQ(std::string(buffer, length), dn);
        }
        // After a success the byte at length must still be '#', proving no terminator was added;
        // after a failure, buffer[0] shows that nothing was written at all.
        EXPECT_EQ(buffer[c.result == HISECURE_OK ? c.length : 0], '#'); // nothing written beyond
    }
    uint32_t length = 256;
    char buffer[256];
    // Only HISECURE_DN_PLAIN is supported; format 2 is refused.
    EXPECT_EQ(dnOf(sig, 2, buffer, &length), HISECURE_E_NOT_SUPPORTED);

    struct Bound {
        const char *name;
        HiSecureTime expected;
    } bounds[] = {{"GetNotBefore", {3, 2, 1, 10, 0, 126}}, {"GetNotAfter", {58, 59, 23, 31, 11, 131}}};
    // Six int32_t fields with no padding make a byte-wise memcmp of the whole struct valid.
    static_assert(sizeof(HiSecureTime) == 6 * sizeof(int32_t));
    for (const Bound &b : bounds) {
        SCOPED_TRACE(b.name);
        HiSecureTime time{};
        ASSERT_EQ(open.library.get<HiSecureGetTimeFn>(b.name)(sig, &time), HISECURE_OK);
        EXPECT_EQ(std::memcmp(&time, &b.expected, sizeof time), 0)
            << time.year << "-" << time.month << "-" << time.day << " " << time.hour << ":" << time.minute << ":"
            << time.second;
    }
    // The certificate is freed before OpenCard closes the library at the end of scope.
    open.library.get<HiSecureFreeCertFn>("FreeCert")(sig);
}

TEST(SigningLibrary, EntryPointsTheClientNeverCallsAreNotSupported)
{
    SoftHsmCard card({TestCertificate{}});
    Library library(card.programFolder());
    // These entry points are exported but answer NOT_SUPPORTED even to null arguments; InitLibrary
    // is never called.
    EXPECT_EQ(library.get<HiSecureDER2CertFn>("DER2Cert")(nullptr, 0, nullptr), HISECURE_E_NOT_SUPPORTED);
    EXPECT_EQ(library.get<HiSecureCert2DERFn>("Cert2DER")(nullptr, nullptr, nullptr), HISECURE_E_NOT_SUPPORTED);
    EXPECT_EQ(library.get<HiSecureGetCertFn>("GetCert")(nullptr, 0, nullptr), HISECURE_E_NOT_SUPPORTED);
    EXPECT_EQ(library.get<HiSecureBasicSignFn>("BasicSign")(nullptr, nullptr, 0, nullptr, nullptr),
              HISECURE_E_NOT_SUPPORTED);
    EXPECT_EQ(library.get<HiSecureBasicVerifyFn>("BasicVerify")(nullptr, nullptr, 0, nullptr, 0),
              HISECURE_E_NOT_SUPPORTED);
    EXPECT_EQ(library.get<HiSecureGetCertPublicKeyFn>("GetCertPublicKey")(nullptr, nullptr), HISECURE_E_NOT_SUPPORTED);
    EXPECT_EQ(library.get<HiSecureFreeKeyFn>("FreeKey")(nullptr), HISECURE_E_NOT_SUPPORTED);
    EXPECT_EQ(library.get<HiSecureGetSignatureKeyFn>("GetSignatureKey")(nullptr, nullptr), HISECURE_E_NOT_SUPPORTED);
    EXPECT_EQ(library.get<HiSecureOCSPCheckCertFn>("OCSPCheckCert")(nullptr, nullptr), HISECURE_E_NOT_SUPPORTED);

    // Calls without an initialised record fail cleanly instead of touching null state.
    PKCS11 none{};
    // A zeroed record stands for one on which InitLibrary never ran or failed.
    uint32_t slotList[10];
    uint32_t count = 10;
    EXPECT_EQ(library.get<HiSecureGetSlotIDFn>("GetSlotID")(&none, slotList, &count), HISECURE_E_NOT_INITIALISED);
    EXPECT_EQ(library.get<HiSecureLoginTokenFn>("LoginToken")(&none, 0, "123456", nullptr), HISECURE_E_NOT_INITIALISED);
    // Closing a record that was never initialised still succeeds.
    EXPECT_EQ(library.get<HiSecureCloseLibraryFn>("CloseLibrary")(&none), HISECURE_OK);
    EXPECT_EQ(library.get<HiSecureInitLibraryFn>("InitLibrary")("no-such-module.so", &none),
              HISECURE_E_MODULE_NOT_FOUND);
    // A failed InitLibrary leaves the module pointer null, so the CloseLibrary rule above still
    // applies.
    EXPECT_EQ(none.module, nullptr);
}
