/*
 * Binds the signing library in three ordered steps: load it by absolute path, resolve each named
 * entry point, then initialise it with the PKCS#11 module. A failure at any step unloads the
 * library before throwing, so the handle is released even though no destructor runs. The
 * destructor closes the library only when initialisation succeeded, and then unloads it.
 */
#include "frame/cards/tbasecdc.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "frame/cards/carderror.h"

namespace {

template <typename Fn>
void bind(void *library, const char *name, Fn &field)
{
    // A missing symbol leaves the field null instead of failing; the constructor decides which
    // nulls are fatal.
    field = reinterpret_cast<Fn>(dlsym(library, name));
}

} // namespace

TBaseCDC::TBaseCDC(const QString &programFolder)
{
    const QString folder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    // Always a path: dlopen would search the system's folders for a bare name.
    const QString path = QDir(folder).absoluteFilePath(QString::fromLatin1(kSigningLibraryName));
    // RTLD_NOW resolves the library's symbols at load, so an unresolvable dependency fails here
    // rather than at a later call.
    hHiSecure = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!hHiSecure)
        throw CardError(QStringLiteral("未安裝憑證管理工具:") + QString::fromLatin1(kSigningLibraryName));

    bindEntryPoints();
    // Only these are required. The DER conversions, GetCert, signing, verifying, key and OCSP
    // entry points may stay null, and any caller of them must test first.
    const bool complete = _InitLibrary && _CloseLibrary && _GetSlotID && _IsTokenPresent && _LoginToken && _LogoutToken
        && _GetSignatureCert && _GetCertSerialNumber && _GetSubjectDN && _FreeCert && _GetSubjectTypeOID
        && _GetTailOfCitizenID && _GetUniformOrganizationID && _GetEntityOID && _GetNotBefore && _GetNotAfter;
    if (!complete) {
        unload();
        throw CardError(QStringLiteral("無法正常使用憑證管理工具"));
    }

    if (_InitLibrary(kPkcs11ModuleName, &p11) != HISECURE_OK) {
        unload();
        throw CardError(QStringLiteral("無法初始化函式庫") + QString::fromLatin1(kPkcs11ModuleName));
    }
    // Set last, so the destructor calls CloseLibrary only for a library that InitLibrary accepted.
    initialised_ = true;
}

TBaseCDC::~TBaseCDC()
{
    if (initialised_)
        _CloseLibrary(&p11);
    unload();
}

void TBaseCDC::bindEntryPoints()
{
    bind(hHiSecure, "InitLibrary", _InitLibrary);
    bind(hHiSecure, "CloseLibrary", _CloseLibrary);
    bind(hHiSecure, "GetSlotID", _GetSlotID);
    bind(hHiSecure, "IsTokenPresent", _IsTokenPresent);
    bind(hHiSecure, "LoginToken", _LoginToken);
    bind(hHiSecure, "LogoutToken", _LogoutToken);
    bind(hHiSecure, "GetSignatureCert", _GetSignatureCert);
    bind(hHiSecure, "GetCertSerialNumber", _GetCertSerialNumber);
    bind(hHiSecure, "DER2Cert", _DER2Cert);
    bind(hHiSecure, "Cert2DER", _Cert2DER);
    bind(hHiSecure, "GetSubjectDN", _GetSubjectDN);
    bind(hHiSecure, "GetCert", _GetCert);
    bind(hHiSecure, "FreeCert", _FreeCert);
    bind(hHiSecure, "GetSubjectTypeOID", _GetSubjectTypeOID);
    bind(hHiSecure, "GetTailOfCitizenID", _GetTailOfCitizenID);
    bind(hHiSecure, "GetUniformOrganizationID", _GetUniformOrganizationID);
    bind(hHiSecure, "GetEntityOID", _GetEntityOID);
    bind(hHiSecure, "GetNotBefore", _GetNotBefore);
    bind(hHiSecure, "GetNotAfter", _GetNotAfter);
    bind(hHiSecure, "BasicSign", _BasicSign);
    bind(hHiSecure, "BasicVerify", _BasicVerify);
    bind(hHiSecure, "GetCertPublicKey", _GetCertPublicKey);
    bind(hHiSecure, "FreeKey", _FreeKey);
    bind(hHiSecure, "GetSignatureKey", _GetSignatureKey);
    bind(hHiSecure, "OCSPCheckCert", _OCSPCheckCert);
}

void TBaseCDC::unload()
{
    if (hHiSecure)
        dlclose(hHiSecure);
    // Clearing the handle makes a repeated unload do nothing.
    hHiSecure = nullptr;
}
