#include "server/core/server.h"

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

// A server without the declarations knows no case: every document is refused alike. The
// declarations module replaces these operations with the documents of its stored cases.
Params noDocument(Call &call)
{
    call.param("CCMID", Type::Unicode);
    throw ServiceFault("ECaseNotFound", kLibrary, "查無此申報案件");
}

} // namespace

void registerQorService(Server &server)
{
    Registry &r = server.registry();
    r.add(Endpoint::Business, kLibrary, kService, "Login", Access::Public, [](Call &call) -> Params {
        const std::string sent = bytesText(call.param("UserID", Type::Ansi).ansiBytes());
        const std::string &userName = call.param("UserName", Type::Unicode).unicodeText();
        for (const std::string &why : {SessionStore::refusedUserId(sent), SessionStore::refusedUserName(userName)})
            if (!why.empty())
                throw ServiceFault("ELoginRefused", kLibrary, why);
        const std::string userId = platform::cp950::toUtf8(sent);
        // Rows are kept by their owner's user ID: a session without one would own every row
        // stored without an owner.
        if (userId.find_first_not_of(' ') == std::string::npos)
            throw ServiceFault("ELoginRefused", kLibrary, "使用者代號不可空白");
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
    for (const char *operation : {"PrintCCM", "PreViewCCM", "PrintAcceptCCM"})
        r.add(Endpoint::Business, kLibrary, kService, operation, Access::Session, noDocument);
}

} // namespace fireserver
