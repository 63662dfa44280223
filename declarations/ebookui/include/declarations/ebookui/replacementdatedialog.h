#pragma once

#include "declarations/forms/replacementdate.h"

// The question of a replacement-date cell's button: a dialog captioned "處置措施" with one
// empty date edit "更新日期"; OK or cancel, and the date if one was given.
TReplacementDateAnswer ExecuteReplacementDateDialog();
