#include <vector>

#include "cxmserver.h"
#include "server/filings/servedmodules.h"

// The tests' server program serves fire-server's filing modules and the fifth one after them.
const std::vector<fireserver::filings::ServedModule> &programModules()
{
    static const std::vector<fireserver::filings::ServedModule> list = [] {
        std::vector<fireserver::filings::ServedModule> modules = fireserver::filings::servedModules();
        modules.push_back(fireserver::filings::served<fireserver::filings::CxmModule>("測試模組申請"));
        return modules;
    }();
    return list;
}
