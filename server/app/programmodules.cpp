#include <vector>

#include "server/filings/servedmodules.h"

// fire-server serves the filing modules of its one list.
const std::vector<fireserver::filings::ServedModule> &programModules()
{
    return fireserver::filings::servedModules();
}
