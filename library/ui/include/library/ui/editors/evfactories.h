#pragma once

// The editor factories are members of TevLayoutGroup (ui/evlayoutgroup.h); this header brings in
// the editor classes they return and the builder settings they read.
#include "library/ui/core/evlookup.h"
#include "library/ui/core/evsizing.h"
#include "library/ui/editors/evcheckitems.h"
#include "library/ui/editors/evdbeditors.h"
#include "library/ui/editors/evedits.h"
#include "library/ui/evlayoutgroup.h"

class QLineEdit;

namespace evfactory {

// The look of a read-only display (static label, static text): no tab stop, no border, the
// group colour, 標楷體 12 underlined.
void applyStaticLook(QLineEdit *edit);

// Typed letters become capitals.
void makeUpperCase(QLineEdit *edit);

} // namespace evfactory
