// Row builders of the hydrant, sprinkler, water-spray and foam forms.
// clang-format off
#include "families/hydrantsprinkler.h"
