/*
 * Implements the business-service proxy and the Qt-to-wire conversions the proxies share. Each
 * proxy method names an operation, packs its arguments into wire parameters and hands them to
 * RemoteProxy::call. The three document operations share one helper that asks for a single binary
 * result and turns it into a QByteArray. CoQorService::Create registers ENotLogin before building
 * the proxy, so a "not logged in" fault arrives as that type and not as a generic server
 * exception.
 */
#include "frame/services/QorLibrary_Intf.h"
#include "wirevalues.h"

#include <mutex>

#include "platform/text/qt/cp950qt.h"

using platform::wire::Param;
using platform::wire::Type;

namespace services {

platform::wire::Value ansiValue(const QString &text)
{
    // Meant for fields the server reads as narrow text; unicodeValue keeps every character.
    const QByteArray bytes = platform::cp950::encode(text);
    return platform::wire::Value::ansi(platform::wire::Bytes(bytes.begin(), bytes.end()));
}

platform::wire::Value unicodeValue(const QString &text)
{
    return platform::wire::Value::unicode(text.toStdString());
}

QByteArray toByteArray(platform::wire::Value &&binary)
{
    const platform::wire::Bytes bytes = binary.takeBinary();
    // The result array holds its own copy of the bytes, so it does not depend on the wire value
    // living on.
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

} // namespace services

void RegisterQorLibraryExceptions()
{
    // call_once registers only once per process, even when Create runs on several threads.
    static std::once_flag once;
    std::call_once(once, [] {
        platform::registerServerException(
            std::string(QorLibrary_LibraryName), std::string(ENotLogin::kClassName),
            [](platform::wire::Fault fault) { return std::make_unique<ENotLogin>(std::move(fault)); });
    });
}

TQorService_Proxy::TQorService_Proxy(platform::BinMessage &aMessage, platform::HttpChannel &aTransportChannel)
    : RemoteProxy(aMessage, aTransportChannel, std::string(QorLibrary_LibraryName), std::string(QorService_ServiceName))
{}

void TQorService_Proxy::Login(const QString &UserID, const QString &UserName)
{
    // UserID goes as code-page-950 text and UserName as Unicode; the call expects no output
    // values.
    call("Login", {Param{"UserID", services::ansiValue(UserID)}, Param{"UserName", services::unicodeValue(UserName)}});
}

void TQorService_Proxy::LogOut()
{
    call("LogOut", {});
}

QByteArray TQorService_Proxy::document(const char *operation, const QString &CCMID)
{
    // out holds one value per requested output, in the order requested, so out[0] is "Result".
    auto out = call(operation, {Param{"CCMID", services::unicodeValue(CCMID)}}, {{"Result", Type::Binary}});
    return services::toByteArray(std::move(out[0]));
}

QByteArray TQorService_Proxy::PrintCCM(const QString &CCMID)
{
    return document("PrintCCM", CCMID);
}
QByteArray TQorService_Proxy::PreViewCCM(const QString &CCMID)
{
    return document("PreViewCCM", CCMID);
}
QByteArray TQorService_Proxy::PrintAcceptCCM(const QString &CCMID)
{
    return document("PrintAcceptCCM", CCMID);
}

std::shared_ptr<IQorService> CoQorService::Create(platform::BinMessage &aMessage,
                                                  platform::HttpChannel &aTransportChannel)
{
    // Registering before the proxy exists means even the first call's ENotLogin fault is typed.
    RegisterQorLibraryExceptions();
    return std::make_shared<TQorService_Proxy>(aMessage, aTransportChannel);
}
