#pragma once

#include <cstdint>

#include <QString>

#include "platform/signing/hisecure.h"

// File names of the card libraries in the program folder. The update service delivers
// them under these names; the module name is also what the signing library is told to load.
inline constexpr const char *kSigningLibraryName = "HiSecure.dll";
inline constexpr const char *kPkcs11ModuleName = "HiCOSPKCS11.dll";

// Binds the card signing library: loads it by full path from the program folder (the
// system does not search the program's folder for a bare name), checks that every entry
// point the client calls is there, and initialises it with the PKCS#11 module.
class TBaseCDC
{
public:
    // Raises CardError: "未安裝憑證管理工具:HiSecure.dll" when the library cannot be loaded,
    // "無法正常使用憑證管理工具" when it lacks an entry point the client calls,
    // "無法初始化函式庫HiCOSPKCS11.dll" when it cannot start the module.
    explicit TBaseCDC(const QString &programFolder = {});
    virtual ~TBaseCDC();

    TBaseCDC(const TBaseCDC &) = delete;
    TBaseCDC &operator=(const TBaseCDC &) = delete;

protected:
    PKCS11 p11{};

    HiSecureInitLibraryFn _InitLibrary = nullptr;
    HiSecureCloseLibraryFn _CloseLibrary = nullptr;
    HiSecureGetSlotIDFn _GetSlotID = nullptr;
    HiSecureIsTokenPresentFn _IsTokenPresent = nullptr;
    HiSecureLoginTokenFn _LoginToken = nullptr;
    HiSecureLogoutTokenFn _LogoutToken = nullptr;
    HiSecureGetSignatureCertFn _GetSignatureCert = nullptr;
    HiSecureGetCertSerialNumberFn _GetCertSerialNumber = nullptr;
    HiSecureDER2CertFn _DER2Cert = nullptr;
    HiSecureCert2DERFn _Cert2DER = nullptr;
    HiSecureGetSubjectDNFn _GetSubjectDN = nullptr;
    HiSecureGetCertFn _GetCert = nullptr;
    HiSecureFreeCertFn _FreeCert = nullptr;
    HiSecureGetTextFn _GetSubjectTypeOID = nullptr;
    HiSecureGetTextFn _GetTailOfCitizenID = nullptr;
    HiSecureGetTextFn _GetUniformOrganizationID = nullptr;
    HiSecureGetTextFn _GetEntityOID = nullptr;
    HiSecureGetTimeFn _GetNotBefore = nullptr;
    HiSecureGetTimeFn _GetNotAfter = nullptr;
    HiSecureBasicSignFn _BasicSign = nullptr;
    HiSecureBasicVerifyFn _BasicVerify = nullptr;
    HiSecureGetCertPublicKeyFn _GetCertPublicKey = nullptr;
    HiSecureFreeKeyFn _FreeKey = nullptr;
    HiSecureGetSignatureKeyFn _GetSignatureKey = nullptr;
    HiSecureOCSPCheckCertFn _OCSPCheckCert = nullptr;

    void *hHiSecure = nullptr;
    std::uint32_t slotID[10]{};
    std::uint32_t slotIDNum = kNoSlot;
    HiSecureCert sig_cert = nullptr;

    static constexpr std::uint32_t kNoSlot = 999;

private:
    void bindEntryPoints();
    void unload();

    bool initialised_ = false;
};
