/*
 * Builds a throwaway SoftHSM2 token for the signing-library tests. SoftHsmCard makes a temporary
 * root holding tokens, program and nomodule folders, writes a softhsm2.conf that points at the
 * tokens folder, and sets SOFTHSM2_CONF to it for its own lifetime. writeToken then loads SoftHSM2
 * directly, initialises a token, sets the user PIN and stores one self-signed certificate per
 * TestCertificate, each built by makeCertificate with OpenSSL. Finally the program folder gets
 * links, under the names the client uses, to the signing library and to SoftHSM2, while nomodule
 * gets only the signing library. Any failing step throws runtime_error through require.
 */
#include "softhsm_rig.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <QDir>
#include <QFile>

#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <p11-kit/pkcs11.h>

namespace {

// The security-officer PIN is used only inside writeToken, to initialise the token and set the
// user PIN.
constexpr const char *kSoPin = "87654321";

void require(bool ok, const std::string &what)
{
    if (!ok)
        throw std::runtime_error("SoftHSM rig: " + what);
}

// Folds the numeric CK_RV into the exception message.
void requireCk(CK_RV rv, const std::string &what)
{
    require(rv == CKR_OK, what + " failed with CKR " + std::to_string(rv));
}

void addExtension(X509 *cert, int nid, const char *value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is both subject and issuer (self-signed), and no configuration database is
    // needed for plain value strings.
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    require(extension != nullptr, "extension " + std::string(value));
    // X509_add_ext stores its own copy, so the local extension is freed right after.
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

// Certificate policies cannot come from a value string without a configuration database.
void addPolicy(X509 *cert, const std::string &oid)
{
    CERTIFICATEPOLICIES *policies = CERTIFICATEPOLICIES_new();
    POLICYINFO *policy = POLICYINFO_new();
    // Replaces the object POLICYINFO_new allocated with the parsed one; flag 1 makes OBJ_txt2obj
    // accept only a dotted numeric OID.
    ASN1_OBJECT_free(policy->policyid);
    policy->policyid = OBJ_txt2obj(oid.c_str(), 1);
    require(policy->policyid != nullptr, "policy " + oid);
    sk_POLICYINFO_push(policies, policy);
    // The policies are encoded into the extension here, so the stack, together with the pushed
    // policy, is freed afterwards.
    require(X509_add1_ext_i2d(cert, NID_certificate_policies, policies, 0, X509V3_ADD_DEFAULT) == 1, "policies");
    CERTIFICATEPOLICIES_free(policies);
}

// Holds the DER of the whole certificate and of its subject name, which become CKA_VALUE and
// CKA_SUBJECT.
struct MadeCertificate {
    std::vector<unsigned char> der;
    std::vector<unsigned char> subject;
};

MadeCertificate makeCertificate(const TestCertificate &wanted)
{
    // Each certificate gets a fresh P-256 key, which is freed once the certificate is signed.
    EVP_PKEY *key = EVP_EC_gen("P-256");
    require(key != nullptr, "key generation");
    X509 *cert = X509_new();
    X509_set_version(cert, X509_VERSION_3);
    ASN1_INTEGER *serial = ASN1_INTEGER_new();
    // The serial bytes become the raw content of the ASN.1 integer.
    ASN1_STRING_set(serial, wanted.certificateSerial.data(), int(wanted.certificateSerial.size()));
    X509_set_serialNumber(cert, serial);
    ASN1_INTEGER_free(serial);

    X509_NAME *name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "C", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("TW"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>(wanted.commonName.c_str()), -1, -1, 0);
    // Passing set -1 puts serialNumber into the same RDN as CN; passing 0 gives it an RDN of its
    // own.
    if (!wanted.serialNumber.empty())
        X509_NAME_add_entry_by_txt(name, "serialNumber", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char *>(wanted.serialNumber.c_str()), -1, -1,
                                   wanted.serialNumberBesideName ? -1 : 0);
    X509_set_issuer_name(cert, name);
    ASN1_TIME_set(X509_getm_notBefore(cert), time_t(wanted.notBefore.toSecsSinceEpoch()));
    ASN1_TIME_set(X509_getm_notAfter(cert), time_t(wanted.notAfter.toSecsSinceEpoch()));
    X509_set_pubkey(cert, key);
    if (!wanted.policyOid.empty())
        addPolicy(cert, wanted.policyOid);
    addExtension(cert, NID_key_usage,
                 wanted.forSigning ? "critical,digitalSignature,nonRepudiation" : "critical,keyEncipherment");
    require(X509_sign(cert, key, EVP_sha256()) > 0, "signing");

    MadeCertificate made;
    // Uses two-pass i2d: the first call measures, the second writes and advances p. A negative
    // size leaves an empty vector.
    const int size = i2d_X509(cert, nullptr);
    made.der.resize(std::size_t(size > 0 ? size : 0));
    unsigned char *p = made.der.data();
    i2d_X509(cert, &p);
    const int subjectSize = i2d_X509_NAME(name, nullptr);
    made.subject.resize(std::size_t(subjectSize > 0 ? subjectSize : 0));
    p = made.subject.data();
    i2d_X509_NAME(name, &p);
    X509_free(cert);
    EVP_PKEY_free(key);
    return made;
}

// Initialises a token in the first free slot and stores the certificates on it, through
// SoftHSM2's own PKCS#11 interface.
void writeToken(const std::vector<TestCertificate> &certificates)
{
    // Every resource is released at the end, so a later load of SoftHSM2 starts fresh from the
    // token files.
    void *module = dlopen(softHsmModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
    require(module != nullptr, "cannot load " + softHsmModulePath());
    auto getFunctionList = reinterpret_cast<CK_C_GetFunctionList>(dlsym(module, "C_GetFunctionList"));
    CK_FUNCTION_LIST *p11 = nullptr;
    requireCk(getFunctionList(&p11), "C_GetFunctionList");
    requireCk(p11->C_Initialize(nullptr), "C_Initialize");

    CK_SLOT_ID slotList[4];
    CK_ULONG count = 4;
    // CK_TRUE lists only slots that hold a token, and SoftHSM2's blank token counts as one; the
    // first of them is initialised.
    requireCk(p11->C_GetSlotList(CK_TRUE, slotList, &count), "C_GetSlotList");
    require(count > 0, "no free slot");
    CK_UTF8CHAR label[32];
    // PKCS#11 labels are 32 bytes, padded with spaces and not NUL-terminated.
    std::memset(label, ' ', sizeof label);
    std::memcpy(label, "citizen", 7);
    requireCk(p11->C_InitToken(slotList[0], (CK_UTF8CHAR *)kSoPin, std::strlen(kSoPin), label), "C_InitToken");

    // SoftHSM2 gives the initialised token a new slot ID: find it again.
    count = 4;
    requireCk(p11->C_GetSlotList(CK_TRUE, slotList, &count), "C_GetSlotList");
    CK_SLOT_ID tokenSlot = 0;
    bool found = false;
    for (CK_ULONG i = 0; i < count && !found; ++i) {
        CK_TOKEN_INFO info{};
        if (p11->C_GetTokenInfo(slotList[i], &info) == CKR_OK && (info.flags & CKF_TOKEN_INITIALIZED)) {
            tokenSlot = slotList[i];
            found = true;
        }
    }
    require(found, "initialised token not listed");

    CK_SESSION_HANDLE session = 0;
    requireCk(p11->C_OpenSession(tokenSlot, CKF_SERIAL_SESSION | CKF_RW_SESSION, nullptr, nullptr, &session),
              "C_OpenSession");
    // The SO can only set the user PIN, so the code logs out and back in as the user before
    // creating objects.
    requireCk(p11->C_Login(session, CKU_SO, (CK_UTF8CHAR *)kSoPin, std::strlen(kSoPin)), "SO login");
    requireCk(p11->C_InitPIN(session, (CK_UTF8CHAR *)SoftHsmCard::kPin, std::strlen(SoftHsmCard::kPin)), "C_InitPIN");
    requireCk(p11->C_Logout(session), "SO logout");
    requireCk(p11->C_Login(session, CKU_USER, (CK_UTF8CHAR *)SoftHsmCard::kPin, std::strlen(SoftHsmCard::kPin)),
              "user login");

    for (const TestCertificate &wanted : certificates) {
        MadeCertificate made = makeCertificate(wanted);
        CK_OBJECT_CLASS certificateClass = CKO_CERTIFICATE;
        CK_CERTIFICATE_TYPE x509 = CKC_X_509;
        CK_BBOOL yes = CK_TRUE;
        CK_BBOOL no = CK_FALSE;
        char certLabel[] = "certificate";
        // CKA_PRIVATE false keeps the certificates readable without a login, and the label length
        // leaves out the NUL.
        CK_ATTRIBUTE attributes[] = {
            {CKA_CLASS, &certificateClass, sizeof certificateClass},
            {CKA_CERTIFICATE_TYPE, &x509, sizeof x509},
            {CKA_TOKEN, &yes, sizeof yes},
            {CKA_PRIVATE, &no, sizeof no},
            {CKA_LABEL, certLabel, sizeof certLabel - 1},
            {CKA_SUBJECT, made.subject.data(), made.subject.size()},
            {CKA_VALUE, made.der.data(), made.der.size()},
        };
        CK_OBJECT_HANDLE object = 0;
        requireCk(p11->C_CreateObject(session, attributes, std::size(attributes), &object), "C_CreateObject");
    }
    p11->C_Logout(session);
    p11->C_CloseSession(session);
    p11->C_Finalize(nullptr);
    dlclose(module);
}

void link(const QString &target, const QString &linkPath)
{
    // QFile::link creates a symbolic link and fails if linkPath already exists.
    require(QFile::link(target, linkPath), "cannot link " + linkPath.toStdString());
}

} // namespace

std::string softHsmModulePath()
{
    // Returns the first path that exists; if neither does, the first is returned anyway, so the
    // dlopen error names it.
    for (const char *path : {"/usr/lib/softhsm/libsofthsm2.so", "/usr/lib/x86_64-linux-gnu/softhsm/libsofthsm2.so"}) {
        if (QFile::exists(QString::fromLatin1(path)))
            return path;
    }
    return "/usr/lib/softhsm/libsofthsm2.so";
}

SoftHsmCard::SoftHsmCard(const std::vector<TestCertificate> &certificates, bool initialiseToken)
{
    require(root_.isValid(), "no temporary folder");
    const QDir root(root_.path());
    require(root.mkpath(QStringLiteral("tokens")) && root.mkpath(QStringLiteral("program"))
                && root.mkpath(QStringLiteral("nomodule")),
            "cannot make folders");

    QFile conf(root.filePath(QStringLiteral("softhsm2.conf")));
    require(conf.open(QIODevice::WriteOnly), "cannot write softhsm2.conf");
    // The tokens directory is private to this rig, so every SoftHsmCard starts with no tokens.
    conf.write("directories.tokendir = " + QFile::encodeName(root.filePath(QStringLiteral("tokens")))
               + "\nobjectstore.backend = file\nlog.level = ERROR\nslots.removable = false\n");
    conf.close();

    // hadConf_ distinguishes a variable that was set to an empty value from one that was never
    // set, so the destructor can restore either state exactly.
    hadConf_ = qEnvironmentVariableIsSet("SOFTHSM2_CONF");
    previousConf_ = qgetenv("SOFTHSM2_CONF");
    // This must come before writeToken, because SoftHSM2 reads SOFTHSM2_CONF when it initialises.
    qputenv("SOFTHSM2_CONF", QFile::encodeName(conf.fileName()));

    // Without initialiseToken, only SoftHSM2's blank token exists.
    if (initialiseToken)
        writeToken(certificates);

    const QString library = QString::fromUtf8(FIRE_HISECURE_PATH);
    // program gets both links under the names the client loads; nomodule gets only the signing
    // library.
    link(library, root.filePath(QStringLiteral("program/HiSecure.dll")));
    link(QString::fromStdString(softHsmModulePath()), root.filePath(QStringLiteral("program/HiCOSPKCS11.dll")));
    link(library, root.filePath(QStringLiteral("nomodule/HiSecure.dll")));
}

SoftHsmCard::~SoftHsmCard()
{
    if (hadConf_)
        qputenv("SOFTHSM2_CONF", previousConf_);
    else
        qunsetenv("SOFTHSM2_CONF");
}

QString SoftHsmCard::programFolder() const
{
    return QDir(root_.path()).filePath(QStringLiteral("program"));
}

QString SoftHsmCard::folderWithoutModule() const
{
    return QDir(root_.path()).filePath(QStringLiteral("nomodule"));
}
