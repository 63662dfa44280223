#include "fireserver/server.h"

#include "pdf.h"
#include "platform/text/cp950.h"

namespace fireserver {
namespace {

using platform::wire::Bytes;
using platform::wire::Param;
using platform::wire::Params;
using platform::wire::Type;
using platform::wire::Value;

constexpr const char *kLibrary = "QorLibrary";
constexpr const char *kService = "QorService";

std::string bytesText(const Bytes &bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The documents are produced from the stored case; a case the server does not know
// gives an empty stream, which the client reads as "no document".
Params document(Call &call, const char *title)
{
    const std::string &ccmid = call.param("CCMID", Type::Unicode).unicodeText();
    std::string pdf;
    {
        auto db = call.server.database().lock();
        Statement s(db, "SELECT title FROM print_cases WHERE ccmid = ?");
        s.bind(1, ccmid);
        if (s.step())
            pdf = onePagePdf(std::string(title) + " " + ccmid);
    }
    return {Param{"Result", Value::binary(Bytes(pdf.begin(), pdf.end()))}};
}

} // namespace

void Server::putPrintableCase(const std::string &ccmid, const std::string &title)
{
    auto db = database_.lock();
    Statement(db, "INSERT OR REPLACE INTO print_cases(ccmid, title) VALUES(?, ?)").bind(1, ccmid).bind(2, title).run();
}

void registerQorService(Server &server)
{
    server.database().lock().exec(
        "CREATE TABLE IF NOT EXISTS print_cases (ccmid TEXT PRIMARY KEY COLLATE NOCASE, title TEXT NOT NULL)");

    Registry &r = server.registry();
    r.add(Endpoint::Business, kLibrary, kService, "Login", Access::Public, [](Call &call) -> Params {
        const std::string userId = platform::cp950::toUtf8(bytesText(call.param("UserID", Type::Ansi).ansiBytes()));
        const std::string &userName = call.param("UserName", Type::Unicode).unicodeText();
        if (call.server.controls().isRefused(userId))
            throw ServiceFault("ELoginRefused", kLibrary, "使用者無登入權限: " + userId);
        call.server.sessions().bind(call.request.clientId, userId, userName);
        return {};
    });
    // Logging out of a session the server no longer knows is no error: the client is
    // closing and only wants the session gone.
    r.add(Endpoint::Business, kLibrary, kService, "LogOut", Access::Public, [](Call &call) -> Params {
        call.server.sessions().unbind(call.request.clientId);
        return {};
    });
    r.add(Endpoint::Business, kLibrary, kService, "PrintCCM", Access::Session,
          [](Call &call) { return document(call, "Declaration"); });
    r.add(Endpoint::Business, kLibrary, kService, "PreViewCCM", Access::Session,
          [](Call &call) { return document(call, "Declaration preview"); });
    r.add(Endpoint::Business, kLibrary, kService, "PrintAcceptCCM", Access::Session,
          [](Call &call) { return document(call, "Acceptance receipt"); });
}

} // namespace fireserver
