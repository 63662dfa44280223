#pragma once

#include <memory>
#include <string>
#include <vector>

#include "server/core/server.h"
#include "server/filings/family/filingmodule.h"

// The filing modules a server program serves, as one list: fire-server's is servedModules()
// (servedmodules.cpp), which a new module joins with one row.
namespace fireserver::filings {

struct ServedModule {
    std::string name;    // its remote data module: "ICGMRM"
    std::string caption; // what the client's menu calls it: "防火管理申請"
    std::unique_ptr<FilingModule> (*make)(Server &server);
};

// The row of module M: a FilingModule with its static tables() and a constructor on the server.
template <class M>
ServedModule served(const char *caption)
{
    return {M::tables().module, caption,
            [](Server &server) -> std::unique_ptr<FilingModule> { return std::make_unique<M>(server); }};
}

// Every filing module fire-server serves, in its menu's order.
const std::vector<ServedModule> &servedModules();

// The modules of `list` on `server`, in its order. Do this before the server starts.
std::vector<std::unique_ptr<FilingModule>> serve(Server &server, const std::vector<ServedModule> &list);

// `list` as a program's help shows it: a line per module, indented by `indent`, with its name
// and caption.
std::string describe(const std::vector<ServedModule> &list, const std::string &indent);

} // namespace fireserver::filings
