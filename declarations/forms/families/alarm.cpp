// Row builders of the alarm, gas-leak, broadcast, radio, power outlet, 119 reporting and wiring forms.
// clang-format off
#include "families/alarm.h"
