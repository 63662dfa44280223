// Row builders of the carbon dioxide, dry powder and halon forms.
// clang-format off
#include "families/gasagent.h"
