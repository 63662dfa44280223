#include "platform/net/remoteproxy.h"

#include <algorithm>

namespace platform {

RemoteProxy::RemoteProxy(BinMessage &message, HttpChannel &channel, std::string library, std::string service)
    : message_(message), channel_(channel), library_(std::move(library)), service_(std::move(service))
{}

std::vector<wire::Value> RemoteProxy::call(std::string operation, wire::Params params,
                                           std::initializer_list<Out> expected)
{
    wire::Params out = message_.invoke(channel_, library_, service_, operation, std::move(params));
    std::vector<wire::Value> values;
    values.reserve(expected.size());
    for (const Out &o : expected) {
        auto it = std::find_if(out.begin(), out.end(), [&](const wire::Param &p) { return p.name == o.name; });
        if (it == out.end() || it->value.type() != o.type)
            throw TransportError(channel_.targetUrl().toStdString(),
                                 "the answer to " + operation + " lacks \"" + o.name + "\" of type "
                                     + std::string(wire::typeName(o.type)));
        values.push_back(std::move(it->value));
    }
    return values;
}

} // namespace platform
