// Row builders of the standpipe, water tank, cooling sprinkler, water cannon and mains-fed sprinkler forms.
// clang-format off
#include "families/standpipetank.h"
