#pragma once

// The editor factories are members of TevLayoutGroup (ui/evlayoutgroup.h); this header brings in
// the editor classes they return and the builder settings they read.
#include "editors/evcheckitems.h"
#include "editors/evdbeditors.h"
#include "editors/evedits.h"
#include "editors/evlookup.h"
#include "editors/evsizing.h"
#include "ui/evlayoutgroup.h"

class QLineEdit;

namespace evfactory {

// The look of a read-only display (static label, static text): no tab stop, no border, the
// group colour, 標楷體 12 underlined.
void applyStaticLook(QLineEdit *edit);

// Typed letters become capitals.
void makeUpperCase(QLineEdit *edit);

} // namespace evfactory
