/*
 * Registers public test operations, all under one library and service name, that play the
 * department side of a declaration. By CCMID they receive, accept, return or archive a case, and
 * they can set up the next print to fail or the next apply to a named provider to be refused. Each
 * handler reads its parameters, calls one method on the department API it captured, and returns no
 * parameters. A DepartmentError turns into a ServiceFault named "EDepartmentRefused" that carries
 * the error's message.
 */
#include "internal.h"

namespace fireserver::declarations {
namespace {

using platform::wire::Params;
using platform::wire::Type;

constexpr const char *kLibrary = "DepartmentLibrary";
constexpr const char *kService = "DepartmentService";

// An optional text parameter: its value, or `fallback` when the call leaves it out.
std::string optional(Call &call, const char *name, const char *fallback)
{
    const platform::wire::Value *v = platform::wire::findParam(call.request.params, name);
    // A missing parameter, one of another type, and an empty text all give the fallback. So an
    // empty "Officer" still gives the default officer.
    return v && v->type() == Type::Unicode && !v->unicodeText().empty() ? v->unicodeText() : fallback;
}

} // namespace

void Declarations::registerTestService()
{
    Department department = state_->departmentApi;
    const auto add = [&](const char *operation, std::function<void(Department &, Call &)> step) {
        state_->server.registry().add(Endpoint::Business, kLibrary, kService, operation, Access::Public,
                                      [department, step](Call &call) mutable -> Params {
                                          try {
                                              step(department, call);
                                          } catch (const DepartmentError &e) {
                                              throw ServiceFault("EDepartmentRefused", kLibrary, e.what());
                                          }
                                          return {};
                                      });
    };
    // Every case operation reads CCMID as Unicode text; Return also needs a "Reason".
    const auto ccmid = [](Call &call) { return call.param("CCMID", Type::Unicode).unicodeText(); };
    add("Receive", [ccmid](Department &d, Call &call) { d.receive(ccmid(call)); });
    add("Accept", [ccmid](Department &d, Call &call) {
        d.accept(ccmid(call), optional(call, "Result", "符合規定"), optional(call, "Officer", "F001"));
    });
    add("Return", [ccmid](Department &d, Call &call) {
        d.returnCase(ccmid(call), call.param("Reason", Type::Unicode).unicodeText(), optional(call, "Officer", "F001"));
    });
    add("Archive", [ccmid](Department &d, Call &call) { d.archive(ccmid(call)); });
    add("FailNextPrint", [](Department &d, Call &) { d.failNextPrint(); });
    add("RefuseNextApply", [](Department &d, Call &call) {
        d.refuseNextApply(call.param("ProviderName", Type::Unicode).unicodeText());
    });
}

} // namespace fireserver::declarations
