// Certificate side of the signing library: finding the signature certificate on the
// token and reading the fields the client needs, with OpenSSL.
#include <cstring>
#include <string>
#include <vector>

#include <openssl/asn1.h>
#include <openssl/objects.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <p11-kit/pkcs11.h>

#include "platform/signing/hisecure.h"
#include "state.h"

namespace {

using platform::signing::fromCkr;
using platform::signing::State;

X509 *asX509(HiSecureCert cert)
{
    return static_cast<X509 *>(cert);
}

// Copies size bytes only when they fit in the capacity passed in *length, and then sets *length to
// the count written. When they don't fit, nothing is written and *length receives the needed size.
// For example, a 7-byte text with capacity 4 gives *length 7 and HISECURE_E_BUFFER_TOO_SMALL. A
// null buffer or length pointer is refused before any size check, even for empty data, so a caller
// learns the needed size by passing a real buffer with capacity 0.
uint32_t putBytes(const void *data, std::size_t size, void *buffer, uint32_t *length)
{
    if (!buffer || !length)
        return HISECURE_E_ARGUMENT;
    if (size > *length) {
        *length = uint32_t(size);
        return HISECURE_E_BUFFER_TOO_SMALL;
    }
    if (size)
        std::memcpy(buffer, data, size);
    *length = uint32_t(size);
    return HISECURE_OK;
}

uint32_t putText(const std::string &text, char *buffer, uint32_t *length)
{
    return putBytes(text.data(), text.size(), buffer, length);
}

// ASN1_STRING_to_UTF8 allocates the converted bytes, and they are released with OPENSSL_free once
// copied into the string. A value that can't be converted yields an empty string rather than an
// error, so callers report it as an empty text.
std::string utf8Of(const ASN1_STRING *value)
{
    unsigned char *out = nullptr;
    const int n = ASN1_STRING_to_UTF8(&out, value);
    if (n < 0)
        return {};
    std::string text(reinterpret_cast<char *>(out), std::size_t(n));
    OPENSSL_free(out);
    return text;
}

std::string subjectSerialNumber(X509 *cert)
{
    const X509_NAME *subject = X509_get_subject_name(cert);
    // A last position of -1 starts the search at the first entry, so only the first serialNumber
    // attribute is ever read when the subject holds several.
    const int index = X509_NAME_get_index_by_NID(subject, NID_serialNumber, -1);
    if (index < 0)
        return {};
    return utf8Of(X509_NAME_ENTRY_get_data(X509_NAME_get_entry(subject, index)));
}

// Uses the usual two-call PKCS#11 pattern: the first call with a null pValue only reports the
// length, and the second fills a buffer of that size. Any failure, or a length the module marks
// unavailable, gives an empty vector, which GetSignatureCert treats as an unreadable object and
// skips.
std::vector<unsigned char> attributeBytes(State &state, CK_OBJECT_HANDLE object, CK_ATTRIBUTE_TYPE type)
{
    CK_ATTRIBUTE attribute{type, nullptr, 0};
    if (state.functions->C_GetAttributeValue(state.session, object, &attribute, 1) != CKR_OK
        || attribute.ulValueLen == CK_UNAVAILABLE_INFORMATION)
        return {};
    std::vector<unsigned char> bytes(attribute.ulValueLen);
    attribute.pValue = bytes.data();
    if (state.functions->C_GetAttributeValue(state.session, object, &attribute, 1) != CKR_OK)
        return {};
    // The second call may report a shorter length than the first, so the vector is trimmed to what
    // was actually written.
    bytes.resize(attribute.ulValueLen);
    return bytes;
}

// A card carries a signature certificate and an encryption certificate; the signature one
// is the certificate whose key may sign (digital signature or non-repudiation).
bool maySign(X509 *cert)
{
    const uint32_t usage = X509_get_key_usage(cert);
    if (usage == UINT32_MAX)
        return true; // no key usage extension: no restriction
    return usage & (KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION);
}

// The null check on the output comes first, so a missing destination is an argument error even
// when the bound is fine. Fields are copied from struct tm unchanged, keeping its conventions. For
// example, 2030-12-31 23:59:59 UTC gives day 31, month 11 and year 130.
uint32_t timeOf(const ASN1_TIME *bound, HiSecureTime *time)
{
    if (!time)
        return HISECURE_E_ARGUMENT;
    struct tm parts {};
    if (!bound || ASN1_TIME_to_tm(bound, &parts) != 1)
        return HISECURE_E_CERTIFICATE;
    time->second = parts.tm_sec;
    time->minute = parts.tm_min;
    time->hour = parts.tm_hour;
    time->day = parts.tm_mday;
    time->month = parts.tm_mon;
    time->year = parts.tm_year;
    return HISECURE_OK;
}

} // namespace

extern "C" {

HISECURE_API uint32_t GetSignatureCert(PKCS11 *p11, HiSecureCert *cert)
{
    // *cert is cleared before anything else, so every error return leaves the caller with NULL and
    // nothing to free.
    if (!cert)
        return HISECURE_E_ARGUMENT;
    *cert = nullptr;
    auto *state = p11 ? static_cast<State *>(p11->module) : nullptr;
    if (!state)
        return HISECURE_E_NOT_INITIALISED;
    if (!state->sessionOpen)
        return HISECURE_E_NO_SESSION;

    CK_OBJECT_CLASS certificateClass = CKO_CERTIFICATE;
    CK_CERTIFICATE_TYPE x509 = CKC_X_509;
    CK_ATTRIBUTE pattern[] = {{CKA_CLASS, &certificateClass, sizeof certificateClass},
                              {CKA_CERTIFICATE_TYPE, &x509, sizeof x509}};
    CK_RV rv = state->functions->C_FindObjectsInit(state->session, pattern, 2);
    if (rv != CKR_OK)
        return fromCkr(rv);
    std::vector<CK_OBJECT_HANDLE> objects;
    // Handles are collected 16 at a time until a call returns none or fails. Attributes are only
    // read after the search has ended.
    for (;;) {
        CK_OBJECT_HANDLE batch[16];
        CK_ULONG found = 0;
        rv = state->functions->C_FindObjects(state->session, batch, 16, &found);
        if (rv != CKR_OK || found == 0)
            break;
        objects.insert(objects.end(), batch, batch + found);
    }
    // C_FindObjectsFinal runs on the failure path as well, so a module error in mid-search still
    // ends the search operation on the session before the error is reported.
    state->functions->C_FindObjectsFinal(state->session);
    if (rv != CKR_OK)
        return fromCkr(rv);

    // Picks the first certificate in the module's order whose key may sign. If none may sign, it
    // keeps the first certificate that parsed. Objects whose value is unreadable or not valid DER
    // are skipped, so a token holding only such objects gives success with *cert NULL. The
    // certificate handed out belongs to the caller and is released with FreeCert.
    X509 *fallback = nullptr;
    for (CK_OBJECT_HANDLE object : objects) {
        const std::vector<unsigned char> der = attributeBytes(*state, object, CKA_VALUE);
        const unsigned char *p = der.data();
        // d2i_X509 advances p, a local copy of the data pointer, so der itself is left alone.
        X509 *candidate = der.empty() ? nullptr : d2i_X509(nullptr, &p, long(der.size()));
        if (!candidate)
            continue;
        if (maySign(candidate)) {
            // The kept fallback is released once a signing certificate wins, so no path leaks a
            // parsed certificate. X509_free ignores NULL.
            X509_free(fallback);
            *cert = candidate;
            return HISECURE_OK;
        }
        if (!fallback)
            fallback = candidate;
        else
            X509_free(candidate);
    }
    *cert = fallback;
    return HISECURE_OK;
}

HISECURE_API uint32_t FreeCert(HiSecureCert cert)
{
    X509_free(asX509(cert));
    return HISECURE_OK;
}

HISECURE_API uint32_t GetCertSerialNumber(HiSecureCert cert, unsigned char *buffer, uint32_t *length)
{
    if (!cert)
        return HISECURE_E_ARGUMENT;
    const ASN1_INTEGER *serial = X509_get0_serialNumber(asX509(cert));
    // The content bytes of an ASN1_INTEGER are its magnitude in big-endian order. A negative
    // serial's sign lives in the string's type, so it does not appear in the output.
    return putBytes(ASN1_STRING_get0_data(serial), std::size_t(ASN1_STRING_length(serial)), buffer, length);
}

HISECURE_API uint32_t GetSubjectTypeOID(HiSecureCert cert, char *buffer, uint32_t *length)
{
    if (!cert)
        return HISECURE_E_ARGUMENT;
    std::string oid;
    int critical = 0;
    // This is NULL when the certificate has no policies extension or it fails to decode. The
    // result is then an empty text, which is still a success.
    auto *policies = static_cast<CERTIFICATEPOLICIES *>(
        X509_get_ext_d2i(asX509(cert), NID_certificate_policies, &critical, nullptr));
    if (policies) {
        if (sk_POLICYINFO_num(policies) > 0) {
            const POLICYINFO *first = sk_POLICYINFO_value(policies, 0);
            char text[128];
            // The last argument 1 forces dotted numeric form, never a name. OBJ_obj2txt returns
            // the full length, so a value of 128 or more means the text was cut short, and the OID
            // is dropped, leaving an empty text.
            const int n = OBJ_obj2txt(text, sizeof text, first->policyid, 1);
            if (n > 0 && std::size_t(n) < sizeof text)
                oid.assign(text, std::size_t(n));
        }
        CERTIFICATEPOLICIES_free(policies);
    }
    return putText(oid, buffer, length);
}

HISECURE_API uint32_t GetTailOfCitizenID(HiSecureCert cert, char *buffer, uint32_t *length)
{
    return cert ? putText(subjectSerialNumber(asX509(cert)), buffer, length) : HISECURE_E_ARGUMENT;
}

HISECURE_API uint32_t GetUniformOrganizationID(HiSecureCert cert, char *buffer, uint32_t *length)
{
    // Same subject field, null check and buffer rules as GetTailOfCitizenID. GetEntityOID below
    // works the same way.
    return GetTailOfCitizenID(cert, buffer, length);
}

HISECURE_API uint32_t GetEntityOID(HiSecureCert cert, char *buffer, uint32_t *length)
{
    return GetTailOfCitizenID(cert, buffer, length);
}

HISECURE_API uint32_t GetNotBefore(HiSecureCert cert, HiSecureTime *time)
{
    return cert ? timeOf(X509_get0_notBefore(asX509(cert)), time) : HISECURE_E_ARGUMENT;
}

HISECURE_API uint32_t GetNotAfter(HiSecureCert cert, HiSecureTime *time)
{
    return cert ? timeOf(X509_get0_notAfter(asX509(cert)), time) : HISECURE_E_ARGUMENT;
}

HISECURE_API uint32_t GetSubjectDN(HiSecureCert cert, int32_t format, char *buffer, uint32_t *length)
{
    if (!cert)
        return HISECURE_E_ARGUMENT;
    if (format != HISECURE_DN_PLAIN)
        return HISECURE_E_NOT_SUPPORTED;
    // Written out by hand: OpenSSL's own printers either escape the UTF-8 bytes (RFC 2253)
    // or put blanks after the separators, and the client splits the name at plain commas.
    const X509_NAME *subject = X509_get_subject_name(asX509(cert));
    // Each attribute stands alone, also inside a multi-valued item, so that the client's
    // item rules (leaving out "C=TW" and "serialNumber=") see every one of them.
    std::string dn;
    for (int i = 0; i < X509_NAME_entry_count(subject); ++i) {
        const X509_NAME_ENTRY *entry = X509_NAME_get_entry(subject, i);
        if (i > 0)
            dn += ',';
        const ASN1_OBJECT *type = X509_NAME_ENTRY_get_object(entry);
        const int nid = OBJ_obj2nid(type);
        // Types OpenSSL knows get its short name, such as "CN" or "serialNumber". Any other type
        // is written as its dotted OID.
        if (nid != NID_undef) {
            dn += OBJ_nid2sn(nid);
        } else {
            char text[128];
            OBJ_obj2txt(text, sizeof text, type, 1);
            dn += text;
        }
        dn += '=';
        // A value that fails UTF-8 conversion leaves the entry as "type=" with nothing after it.
        // Other values go in as raw UTF-8 bytes with no escaping.
        dn += utf8Of(X509_NAME_ENTRY_get_data(entry));
    }
    return putText(dn, buffer, length);
}

// Binding these keeps the library's table of entry points complete; the client never
// signs, verifies or checks revocation through it.
HISECURE_API uint32_t DER2Cert(const unsigned char *, uint32_t, HiSecureCert *)
{
    // Returns without touching its arguments, so *cert keeps whatever the caller had in it. The
    // stubs below behave the same way.
    return HISECURE_E_NOT_SUPPORTED;
}

HISECURE_API uint32_t Cert2DER(HiSecureCert, unsigned char *, uint32_t *)
{
    return HISECURE_E_NOT_SUPPORTED;
}

HISECURE_API uint32_t GetCert(PKCS11 *, int32_t, HiSecureCert *)
{
    return HISECURE_E_NOT_SUPPORTED;
}

HISECURE_API uint32_t BasicSign(PKCS11 *, const unsigned char *, uint32_t, unsigned char *, uint32_t *)
{
    return HISECURE_E_NOT_SUPPORTED;
}

HISECURE_API uint32_t BasicVerify(HiSecureCert, const unsigned char *, uint32_t, const unsigned char *, uint32_t)
{
    return HISECURE_E_NOT_SUPPORTED;
}

HISECURE_API uint32_t GetCertPublicKey(HiSecureCert, HiSecureKey *)
{
    return HISECURE_E_NOT_SUPPORTED;
}

HISECURE_API uint32_t FreeKey(HiSecureKey)
{
    return HISECURE_E_NOT_SUPPORTED;
}

HISECURE_API uint32_t GetSignatureKey(PKCS11 *, HiSecureKey *)
{
    return HISECURE_E_NOT_SUPPORTED;
}

HISECURE_API uint32_t OCSPCheckCert(HiSecureCert, const char *)
{
    return HISECURE_E_NOT_SUPPORTED;
}

} // extern "C"
