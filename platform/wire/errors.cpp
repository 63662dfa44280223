/*
 * Builds the user-facing texts of remote-call errors and keeps a process-wide table, guarded by
 * one mutex, that maps a library and error class to a factory. makeServerException looks up the
 * fault's pair and falls back to a plain ServerException when none is registered.
 */
#include "platform/wire/errors.h"

#include <map>
#include <mutex>
#include <utility>

namespace platform {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::pair<std::string, std::string>, ServerExceptionFactory> factories;
};

Registry &registry()
{
    // A function-local static is built on first use, so registrations made from other static
    // initialisers still find it.
    static Registry r;
    return r;
}

} // namespace

ServerException::ServerException(wire::Fault fault)
    : RemoteError(std::string(kPrefix) + fault.message), fault_(std::move(fault))
{}

TransportError::TransportError(std::string url, std::string cause, const std::string &detail)
    : RemoteError("伺服器通訊失敗 (" + url + "): " + detail), url_(std::move(url)), cause_(std::move(cause))
{}

void registerServerException(std::string library, std::string className, ServerExceptionFactory factory)
{
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    // operator[] replaces any factory already registered for the same pair.
    r.factories[{std::move(library), std::move(className)}] = std::move(factory);
}

void unregisterServerException(const std::string &library, const std::string &className)
{
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    r.factories.erase({library, className});
}

std::unique_ptr<ServerException> makeServerException(wire::Fault fault)
{
    // The factory is copied under the lock and called after the lock is released. A factory may
    // itself register or unregister, and an unregister meanwhile cannot destroy the running copy.
    ServerExceptionFactory factory;
    {
        Registry &r = registry();
        std::lock_guard lock(r.mutex);
        const auto it = r.factories.find({fault.library, fault.className});
        if (it != r.factories.end())
            factory = it->second;
    }
    if (factory)
        return factory(std::move(fault));
    return std::make_unique<ServerException>(std::move(fault));
}

} // namespace platform
