#pragma once

#include <QString>

#include "platform/data/field.h"

namespace filings {

// The attributes a module's field table gives a persistent field, written like a row of that
// table: describe(AddField(...), {.label = ..., .width = 16, .format = ..., .hidden = true}).
// Unset attributes keep the engine's defaults (label = name, width from the size, visible,
// update and where flags, not required).
struct FieldAttributes {
    QString label{};
    int width = -1;
    QString format{};
    bool key = false; // update, where and key flags; required
    bool required = false;
    bool hidden = false;
    bool notSent = false; // no provider flags: the value comes from the server only
};

platform::data::Field *describe(platform::data::Field *field, const FieldAttributes &attributes);

} // namespace filings
