/*
 * Lists the four filing modules fire-server serves and builds them on a server in that order.
 */
#include "server/filings/servedmodules.h"

#include "server/filings/cgm.h"
#include "server/filings/chm.h"
#include "server/filings/cim.h"
#include "server/filings/cjm.h"

namespace fireserver::filings {

const std::vector<ServedModule> &servedModules()
{
    // Built once, on the first call, and shared by every later caller.
    static const std::vector<ServedModule> list{
        served<CgmModule>("防火管理申請"),
        served<ChmModule>("公共危險物品申請"),
        served<CimModule>("可燃性高壓氣體申請"),
        served<CjmModule>("危險物品既設合法申請"),
    };
    return list;
}

std::vector<std::unique_ptr<FilingModule>> serve(Server &server, const std::vector<ServedModule> &list)
{
    std::vector<std::unique_ptr<FilingModule>> modules;
    modules.reserve(list.size());
    // Each make constructs its module, which creates its tables and declares its providers, so
    // this must run before the server starts.
    for (const ServedModule &m : list)
        modules.push_back(m.make(server));
    return modules;
}

std::string describe(const std::vector<ServedModule> &list, const std::string &indent)
{
    std::string out;
    for (const ServedModule &m : list)
        out += indent + m.name + "  " + m.caption + "\n";
    return out;
}

} // namespace fireserver::filings
