#pragma once

#include <memory>

#include <QString>
#include <QStringList>

#include "platform/pcsc/pcsc.h"

// The health-insurance card over the smart-card service: lists the readers once when made,
// and reads one card's basic data on request.
class TNHIcard
{
public:
    // Raises CardError "SCardEstablishContext Error" without a service, "SCardListReadersW 1
    // Error" without a reader, "SCardListReadersW 2 Error" when the list cannot be read.
    explicit TNHIcard(std::unique_ptr<platform::pcsc::Service> service = platform::pcsc::systemService());
    ~TNHIcard();

    TNHIcard(const TNHIcard &) = delete;
    TNHIcard &operator=(const TNHIcard &) = delete;

    const QStringList &GetReaderList() const { return tsReaderList; }
    // Reads the card in that reader into the fields; false when it cannot be read.
    bool ReadData(const QString &sReader);

    platform::pcsc::Context FContext = 0;
    QStringList tsReaderList;
    QString sHID;
    QString sName;
    QString sCID;
    QString sBirthday;
    QString sSex;
    QString sCDate;

private:
    void readCard(const QString &reader);

    std::unique_ptr<platform::pcsc::Service> service_;
    bool contextEstablished_ = false;
};
