#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

// A certificate to put on a test card, made with OpenSSL when the card is made.
struct TestCertificate {
    std::string commonName = "王小明";
    std::string serialNumber = "1234";   // the subject's serialNumber; empty for none
    bool serialNumberBesideName = false; // in the name's own (multi-valued) item
    std::string policyOid = "2.16.886.1.100.3.1.1";
    QDateTime notBefore = QDateTime::currentDateTimeUtc().addDays(-1);
    QDateTime notAfter = QDateTime::currentDateTimeUtc().addYears(5);
    bool forSigning = true; // key usage: signing, or else key encipherment only
    std::vector<unsigned char> certificateSerial = {0x0A, 0x1B, 0x2C, 0x3D};
};

// A SoftHSM2 token of its own, in a temporary folder, holding the given certificates,
// and a program folder in which "HiSecure.dll" is our signing library and
// "HiCOSPKCS11.dll" links to SoftHSM2. While it lives, SOFTHSM2_CONF points at it.
class SoftHsmCard
{
public:
    static constexpr const char *kPin = "123456";

    // With initialiseToken false the reader is empty: SoftHSM2 shows only a blank slot.
    explicit SoftHsmCard(const std::vector<TestCertificate> &certificates, bool initialiseToken = true);
    ~SoftHsmCard();

    QString programFolder() const;
    // A program folder with the signing library but no PKCS#11 module.
    QString folderWithoutModule() const;

private:
    QTemporaryDir root_;
    QByteArray previousConf_;
    bool hadConf_ = false;
};

// The path of the SoftHSM2 module on this machine.
std::string softHsmModulePath();
