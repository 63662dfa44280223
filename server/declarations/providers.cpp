#include "internal.h"

namespace fireserver::declarations {

void declareProviders(Declarations::State &state)
{
    state.ccm = std::make_unique<providers::DataModule>(state.server, "ICCMRM");
    state.post = std::make_unique<providers::DataModule>(state.server, "IPostRM");
}

} // namespace fireserver::declarations
