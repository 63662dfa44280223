#pragma once

#include <QStringList>

#include "frame/cards/tcdclogin.h"

// Library calls seen by ObservedCDCLogin since the last one was made.
struct CdcCalls {
    int pinsSent = 0;
    int sessionsOpened = 0;
    int certificatesFreed = 0;
    int tokensClosed = 0;
};

// A certificate card whose library calls can be counted and made to fail: the entry point
// fields are swapped for wrappers that call the real library.
class ObservedCDCLogin : public TCDCLogin
{
public:
    explicit ObservedCDCLogin(CardEnvironment environment) : TCDCLogin(std::move(environment))
    {
        calls = CdcCalls{};
        realLoginToken = _LoginToken;
        realFreeCert = _FreeCert;
        realLogoutToken = _LogoutToken;
        _LoginToken = &loginToken;
        _FreeCert = &freeCert;
        _LogoutToken = &logoutToken;
    }

    void failSubjectDn() { _GetSubjectDN = &failingSubjectDn; }
    bool tokenOpen() const { return p11.token != nullptr; }

    static inline CdcCalls calls;

private:
    static inline HiSecureLoginTokenFn realLoginToken = nullptr;
    static inline HiSecureFreeCertFn realFreeCert = nullptr;
    static inline HiSecureLogoutTokenFn realLogoutToken = nullptr;

    static uint32_t loginToken(PKCS11 *p11, uint32_t slot, const char *pin, uint32_t *statusWord)
    {
        ++(pin ? calls.pinsSent : calls.sessionsOpened);
        return realLoginToken(p11, slot, pin, statusWord);
    }
    static uint32_t freeCert(HiSecureCert cert)
    {
        ++calls.certificatesFreed;
        return realFreeCert(cert);
    }
    static uint32_t logoutToken(PKCS11 *p11)
    {
        ++calls.tokensClosed;
        return realLogoutToken(p11);
    }
    static uint32_t failingSubjectDn(HiSecureCert, int32_t, char *, uint32_t *) { return HISECURE_E_CERTIFICATE; }
};
