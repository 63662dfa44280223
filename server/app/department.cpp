// fire-department: the department's steps on a declaration, sent to a reference server
// started with --test-controls. For trying the client by hand; never part of a real server.

#include <httplib.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "fireserver/server.h"
#include "platform/wire/message.h"

namespace {

// Exit statuses follow the code below: usage() ends with 2, and any failure to reach the server, a
// non-200 reply, an undecodable body or a fault in the answer ends with 1.
constexpr const char *kUsage = R"(Usage: fire-department [--server URL] STEP ARGUMENTS

Plays the fire department's side of a declaration on a reference server started with
--test-controls (default URL: $FIRE_SERVER_URL, else http://127.0.0.1:8080).

  receive CCMID                     申報中 -> 待簽章
  accept CCMID [RESULT [OFFICER]]   申報中 or 待簽章 -> 已受理 (RESULT 符合規定, OFFICER F001)
  return CCMID REASON [OFFICER]     申報中 or 待簽章 -> 已退件, with a history row
  archive CCMID                     an accepted case's files to the archive
  fail-next-print                   the next PrintCCM answers an empty document
  refuse-next-apply PROVIDER        the next apply to PROVIDER of ICCMRM is refused

Each status change leaves a notice for the case's owner. Exit status 0 when done, 1 when
the server refused the step, 2 for a usage error.
)";

// Ties a command-line step name to the wire operation it sends and to the parameter names its
// positional arguments fill.
struct Step
{
    const char *name;
    const char *operation;
    // Arguments fill the required names first, then the optional ones, in order, so a later
    // optional value can only be given together with every earlier one.
    std::vector<const char *> required, optional;
};

// Step names are distinct, so the lookup in main matches at most one entry.
const Step kSteps[] = {
    {"receive", "Receive", {"CCMID"}, {}},
    {"accept", "Accept", {"CCMID"}, {"Result", "Officer"}},
    {"return", "Return", {"CCMID", "Reason"}, {"Officer"}},
    {"archive", "Archive", {"CCMID"}, {}},
    {"fail-next-print", "FailNextPrint", {}, {}},
    {"refuse-next-apply", "RefuseNextApply", {"ProviderName"}, {}},
};

// Prints the message and the whole usage text to stderr and exits with 2, so callers need no code
// after it.
[[noreturn]] void usage(const std::string &message)
{
    std::cerr << "fire-department: " << message << "\n" << kUsage;
    std::exit(2);
}

} // namespace

int main(int argc, char *argv[])
{
    // The program name is dropped, so args[0] is the first real argument.
    std::vector<std::string> args(argv + 1, argv + argc);
    const char *env = std::getenv("FIRE_SERVER_URL");
    // An empty FIRE_SERVER_URL counts as unset.
    std::string url = env && *env ? env : "http://127.0.0.1:8080";
    // Help is recognized only as the first argument; after --server it is treated as an unknown
    // step.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    // --server is honoured only in first position and only with a value after it; "--server" alone
    // becomes an unknown step.
    if (args.size() >= 2 && args[0] == "--server") {
        url = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty())
        usage("no step given");
    const Step *step = nullptr;
    for (const Step &s : kSteps) {
        if (args[0] == s.name)
            step = &s;
    }
    if (!step)
        usage("unknown step " + args[0]);
    // Counts the arguments after the step name. For example, "accept C1 R" gives 2, inside the
    // allowed 1..3 (one required plus two optional).
    const std::size_t given = args.size() - 1;
    if (given < step->required.size() || given > step->required.size() + step->optional.size())
        usage("wrong number of arguments for " + args[0]);

    platform::wire::Request request;
    request.library = "DepartmentLibrary";
    request.service = "DepartmentService";
    request.operation = step->operation;
    request.clientId = "{00000000-0000-4000-8000-000000000000}";
    for (std::size_t i = 0; i < given; ++i) {
        // For "return C1 Why F002": i=0 gives CCMID, i=1 gives Reason, and i=2 gives optional[0],
        // which is Officer.
        const char *name = i < step->required.size() ? step->required[i] : step->optional[i - step->required.size()];
        // Every value, CCMIDs included, is sent as a unicode string.
        request.params.push_back({name, platform::wire::Value::unicode(args[i + 1])});
    }
    // The encoded request is posted as the raw body, labelled as CBOR.
    const platform::wire::Bytes body = platform::wire::encode(request);

    httplib::Client client(url);
    client.set_connection_timeout(10);
    const auto res = client.Post(std::string(fireserver::kBusinessPath),
                                 std::string(reinterpret_cast<const char *>(body.data()), body.size()),
                                 "application/cbor");
    // A false result means no HTTP reply arrived at all, such as a refused connection or a
    // timeout.
    if (!res) {
        std::cerr << "fire-department: cannot reach " << url << ": " << httplib::to_string(res.error()) << "\n";
        return 1;
    }
    if (res->status != 200) {
        std::cerr << "fire-department: HTTP " << res->status << ": " << res->body;
        return 1;
    }
    try {
        // Decoding errors throw and are caught below as "not an answer". A decoded fault means the
        // server refused the step.
        const platform::wire::Response answer = platform::wire::decodeResponse(
            std::span(reinterpret_cast<const std::uint8_t *>(res->body.data()), res->body.size()));
        if (answer.fault) {
            // A server without --test-controls does not know these operations, hence the hint.
            const bool unknown = answer.fault->className == "EUnknownOperation";
            std::cerr << "fire-department: " << answer.fault->message
                      << (unknown ? " (is the server started with --test-controls?)" : "") << "\n";
            return 1;
        }
    } catch (const std::exception &e) {
        std::cerr << "fire-department: not an answer: " << e.what() << "\n";
        return 1;
    }
    // Echoes the step and its first argument, such as the CCMID or provider name; fail-next-print
    // has none.
    std::cout << "done: " << args[0] << (given ? " " + args[1] : std::string()) << "\n";
    return 0;
}
