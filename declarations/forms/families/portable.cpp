// Row builders of the extinguisher, signage, evacuation, lighting, smoke exhaust and summary forms.
// clang-format off
#include "families/portable.h"
