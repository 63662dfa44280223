// Row builders of the gas container tables and the newer gas and simple automatic forms.
// clang-format off
#include "families/gastable.h"
