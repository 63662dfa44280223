#pragma once

/*
 * Card signing library: the contract between the client and "HiSecure.dll".
 *
 * The client loads the library at run time from its program folder and calls the entry
 * points below with C linkage. Our own build of the library drives any PKCS#11 module
 * (a card reader's module, or SoftHSM2 in tests); this header states what the client may
 * rely on, whichever implementation sits behind it.
 *
 * Results: 0 is success. Errors reported by the PKCS#11 module come back as
 * HISECURE_CKR_BASE | CKR (so a wrong PIN is 0xDA0000A0, a locked PIN 0xDA0000A4,
 * a PIN of the wrong length 0xDA0000A2); the library's own errors are 0xDB0000xx.
 * IsTokenPresent is the only entry point whose result is not an error code.
 *
 * Texts: every text getter takes a buffer and the address of its length. On entry the
 * length is the buffer's capacity; on success it is the number of bytes written. No
 * terminating NUL is written or counted. A text that does not fit gives
 * HISECURE_E_BUFFER_TOO_SMALL with the needed length, and nothing is written: a getter
 * never writes past the capacity.
 */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(HISECURE_BUILDING_LIBRARY)
#define HISECURE_API __attribute__((visibility("default")))
#else
#define HISECURE_API
#endif

/* The session record. The caller owns the storage, zeroes it before InitLibrary and passes
 * its address to every call that needs it. `module` is the library's private state; `slot`
 * and `token` are the slot index + 1 and the PKCS#11 session handle while a token is open,
 * NULL otherwise. The caller never changes them. */
typedef struct PKCS11 {
    void *module;
    void *slot;
    void *token;
} PKCS11;

/* A validity bound in UTC, as six 32-bit integers in this order (never a struct tm, whose
 * size and layout differ between platforms). */
typedef struct HiSecureTime {
    int32_t second;
    int32_t minute;
    int32_t hour;
    int32_t day;   /* day of month, 1..31 */
    int32_t month; /* counted from 0 */
    int32_t year;  /* years since 1900 */
} HiSecureTime;

/* An X.509 certificate handed out by GetSignatureCert and released by FreeCert. */
typedef void *HiSecureCert;
typedef void *HiSecureKey;

/* Result codes. Plain macros: this header is C, shared by both sides of a dlopen. */
#define HISECURE_OK 0u
#define HISECURE_CKR_BASE 0xDA000000u
#define HISECURE_E_ARGUMENT 0xDB000001u
#define HISECURE_E_BUFFER_TOO_SMALL 0xDB000002u
#define HISECURE_E_MODULE_NOT_FOUND 0xDB000003u
#define HISECURE_E_MODULE_INVALID 0xDB000004u
#define HISECURE_E_NOT_INITIALISED 0xDB000005u
#define HISECURE_E_NO_SLOT 0xDB000006u
#define HISECURE_E_NO_SESSION 0xDB000007u
#define HISECURE_E_CERTIFICATE 0xDB000008u
#define HISECURE_E_NOT_SUPPORTED 0xDB0000FFu

/* Status words that LoginToken reports with a refused PIN, from the token's own flags. */
#define HISECURE_SW_NONE 0u
#define HISECURE_SW_OK 0x9000u
#define HISECURE_SW_FINAL_TRY 0x63C1u /* one try left before the PIN locks */
#define HISECURE_SW_COUNT_LOW 0x63C2u /* a wrong PIN was entered since the last success */

/* The only subject DN format: UTF-8, every attribute in certificate order as "type=value",
 * joined by a plain "," (also within a multi-valued item), with no blanks and no escaping:
 * C=TW,CN=王小明,serialNumber=1234 */
#define HISECURE_DN_PLAIN 1

/* Loads the PKCS#11 module and initialises it. A name without "/" is looked up in the
 * folder this library was loaded from, so the program folder can hold a link to any
 * module. */
HISECURE_API uint32_t InitLibrary(const char *moduleFileName, PKCS11 *p11);
/* Closes any open token, finalises and unloads the module. Safe on a record that failed
 * to initialise. */
HISECURE_API uint32_t CloseLibrary(PKCS11 *p11);

/* Lists the module's slots as indexes 0..n-1 (the module's own slot IDs stay inside).
 * *count: in, the array's capacity; out, the number of slots written (at most the
 * capacity). */
HISECURE_API uint32_t GetSlotID(PKCS11 *p11, uint32_t *slots, uint32_t *count);
/* 1 when the slot holds an initialised token (a card), else 0. */
HISECURE_API uint32_t IsTokenPresent(PKCS11 *p11, uint32_t slot);

/* Opens the token in the slot, closing any token opened before. Without a PIN (NULL) only
 * a session is opened. With a PIN its length must be 6 to 8 bytes (else 0xDA0000A2), and
 * the token checks it; *statusWord then tells how many tries are left (HISECURE_SW_*) as far
 * as the token's flags report it, and a token whose flags say the PIN is now locked gives
 * 0xDA0000A4 whatever the token answered. A token that reports no flags gives no count.
 * A refused PIN leaves no token open. statusWord may be NULL. */
HISECURE_API uint32_t LoginToken(PKCS11 *p11, uint32_t slot, const char *pin, uint32_t *statusWord);
/* Closes the open token; 0 also when none was open. */
HISECURE_API uint32_t LogoutToken(PKCS11 *p11);

/* The open token's signature certificate. 0 with *cert == NULL when the token holds
 * no certificate. */
HISECURE_API uint32_t GetSignatureCert(PKCS11 *p11, HiSecureCert *cert);
HISECURE_API uint32_t FreeCert(HiSecureCert cert);

/* The serial number's magnitude, big-endian bytes. */
HISECURE_API uint32_t GetCertSerialNumber(HiSecureCert cert, unsigned char *buffer, uint32_t *length);
/* The first policy OID of the certificate policies, dotted; empty when there is none. */
HISECURE_API uint32_t GetSubjectTypeOID(HiSecureCert cert, char *buffer, uint32_t *length);
/* The three card IDs are the subject's serialNumber, as UTF-8 (ASCII on every issued
 * card); empty when the subject has none: the last four characters of a citizen's ID,
 * an organisation's number or an entity's OID, depending on the card's type. */
HISECURE_API uint32_t GetTailOfCitizenID(HiSecureCert cert, char *buffer, uint32_t *length);
HISECURE_API uint32_t GetUniformOrganizationID(HiSecureCert cert, char *buffer, uint32_t *length);
HISECURE_API uint32_t GetEntityOID(HiSecureCert cert, char *buffer, uint32_t *length);
HISECURE_API uint32_t GetNotBefore(HiSecureCert cert, HiSecureTime *time);
HISECURE_API uint32_t GetNotAfter(HiSecureCert cert, HiSecureTime *time);
/* format must be HISECURE_DN_PLAIN. */
HISECURE_API uint32_t GetSubjectDN(HiSecureCert cert, int32_t format, char *buffer, uint32_t *length);

/* Entry points the client binds but never calls: each answers HISECURE_E_NOT_SUPPORTED. */
HISECURE_API uint32_t DER2Cert(const unsigned char *der, uint32_t length, HiSecureCert *cert);
HISECURE_API uint32_t Cert2DER(HiSecureCert cert, unsigned char *buffer, uint32_t *length);
HISECURE_API uint32_t GetCert(PKCS11 *p11, int32_t kind, HiSecureCert *cert);
HISECURE_API uint32_t BasicSign(PKCS11 *p11, const unsigned char *data, uint32_t dataLength, unsigned char *signature,
                                uint32_t *signatureLength);
HISECURE_API uint32_t BasicVerify(HiSecureCert cert, const unsigned char *data, uint32_t dataLength,
                                  const unsigned char *signature, uint32_t signatureLength);
HISECURE_API uint32_t GetCertPublicKey(HiSecureCert cert, HiSecureKey *key);
HISECURE_API uint32_t FreeKey(HiSecureKey key);
HISECURE_API uint32_t GetSignatureKey(PKCS11 *p11, HiSecureKey *key);
HISECURE_API uint32_t OCSPCheckCert(HiSecureCert cert, const char *responderUrl);

/* Pointer types for binding the entry points at run time. */
typedef uint32_t (*HiSecureInitLibraryFn)(const char *, PKCS11 *);
typedef uint32_t (*HiSecureCloseLibraryFn)(PKCS11 *);
typedef uint32_t (*HiSecureGetSlotIDFn)(PKCS11 *, uint32_t *, uint32_t *);
typedef uint32_t (*HiSecureIsTokenPresentFn)(PKCS11 *, uint32_t);
typedef uint32_t (*HiSecureLoginTokenFn)(PKCS11 *, uint32_t, const char *, uint32_t *);
typedef uint32_t (*HiSecureLogoutTokenFn)(PKCS11 *);
typedef uint32_t (*HiSecureGetSignatureCertFn)(PKCS11 *, HiSecureCert *);
typedef uint32_t (*HiSecureFreeCertFn)(HiSecureCert);
typedef uint32_t (*HiSecureGetCertSerialNumberFn)(HiSecureCert, unsigned char *, uint32_t *);
typedef uint32_t (*HiSecureGetTextFn)(HiSecureCert, char *, uint32_t *);
typedef uint32_t (*HiSecureGetTimeFn)(HiSecureCert, HiSecureTime *);
typedef uint32_t (*HiSecureGetSubjectDNFn)(HiSecureCert, int32_t, char *, uint32_t *);
typedef uint32_t (*HiSecureDER2CertFn)(const unsigned char *, uint32_t, HiSecureCert *);
typedef uint32_t (*HiSecureCert2DERFn)(HiSecureCert, unsigned char *, uint32_t *);
typedef uint32_t (*HiSecureGetCertFn)(PKCS11 *, int32_t, HiSecureCert *);
typedef uint32_t (*HiSecureBasicSignFn)(PKCS11 *, const unsigned char *, uint32_t, unsigned char *, uint32_t *);
typedef uint32_t (*HiSecureBasicVerifyFn)(HiSecureCert, const unsigned char *, uint32_t, const unsigned char *,
                                          uint32_t);
typedef uint32_t (*HiSecureGetCertPublicKeyFn)(HiSecureCert, HiSecureKey *);
typedef uint32_t (*HiSecureFreeKeyFn)(HiSecureKey);
typedef uint32_t (*HiSecureGetSignatureKeyFn)(PKCS11 *, HiSecureKey *);
typedef uint32_t (*HiSecureOCSPCheckCertFn)(HiSecureCert, const char *);

#ifdef __cplusplus
}
#endif
