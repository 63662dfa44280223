#pragma once

// Change logs written by hand, as a hostile or a careless client could send them.

#include <QString>

#include <string>
#include <utility>

#include "platform/data/provider.h"

namespace deltarows {

using platform::data::DeltaOp;
using platform::data::DeltaRow;
using platform::data::NamedValues;
using platform::data::WireValue;

// A value with the column it is for.
inline std::pair<QString, WireValue> named(const std::string &column, WireValue v)
{
    return {QString::fromStdString(column), std::move(v)};
}

// Row `id` of a change log: what it does, the key that finds its row and the values it writes.
inline DeltaRow change(DeltaOp op, NamedValues key, NamedValues values = {}, int id = 1)
{
    DeltaRow d;
    d.id = id;
    d.op = op;
    d.key = std::move(key);
    d.values = std::move(values);
    return d;
}

} // namespace deltarows
