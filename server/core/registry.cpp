/*
 * Maps each operation, keyed by endpoint, library, service and operation name, to its access level
 * and handler, and turns parameter errors into service faults. ServiceFault keeps its class,
 * library and message as the fault that goes back to the client.
 */
#include "server/core/registry.h"

namespace fireserver {

ServiceFault::ServiceFault(std::string className, std::string library, std::string message)
    : std::runtime_error(message), fault_{std::move(className), std::move(library), std::move(message)}
{}

const platform::wire::Value &Call::param(std::string_view name, platform::wire::Type type) const
{
    try {
        return platform::wire::requireParam(request.params, name, type);
    } catch (const platform::wire::ParameterError &e) {
        // The fault is named after the request's library, so a missing or mistyped parameter
        // answers as EInvalidParameter.
        throw ServiceFault("EInvalidParameter", request.library, e.what());
    }
}

void Registry::add(Endpoint endpoint, std::string library, std::string service, std::string operation, Access access,
                   Handler handler)
{
    // A second add with the same four keys replaces the first entry.
    operations_[{endpoint, std::move(library), std::move(service), std::move(operation)}] =
        Operation{access, std::move(handler)};
}

const Operation *Registry::find(Endpoint endpoint, const platform::wire::Request &request) const
{
    const auto it = operations_.find({endpoint, request.library, request.service, request.operation});
    // Null tells the caller that no operation has these keys.
    return it == operations_.end() ? nullptr : &it->second;
}

} // namespace fireserver
