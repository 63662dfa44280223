#pragma once

#include <string>
#include <utility>

#include "server/providers/declaration.h"

// Short forms for declaring a provider's columns, as the modules' declarations read best:
// text("CGMNAME", 60), bcd("AREA", 10, 3), serverOnly(stamp("ADATE")), ...
namespace fireserver::providers {

inline Column column(std::string name, ColumnType type, int size = 0)
{
    Column c;
    c.name = std::move(name);
    c.type = type;
    c.size = size;
    return c;
}

// A code-page-950 text of `size` bytes.
inline Column text(std::string name, int size)
{
    return column(std::move(name), ColumnType::String, size);
}

// A key the client makes: a GUID in braces, 38 characters.
inline Column guid(std::string name)
{
    Column c = text(std::move(name), 38);
    c.guid = true;
    return c;
}

inline Column stamp(std::string name)
{
    return column(std::move(name), ColumnType::TimeStamp);
}

inline Column memo(std::string name)
{
    return column(std::move(name), ColumnType::Memo);
}

inline Column blob(std::string name)
{
    return column(std::move(name), ColumnType::Blob);
}

inline Column bcd(std::string name, int precision, int scale = 0)
{
    Column c = column(std::move(name), ColumnType::Bcd);
    c.precision = precision;
    c.scale = scale;
    return c;
}

// Read-only, computed or joined by the server.
inline Column computed(Column c, std::string expr)
{
    c.expr = std::move(expr);
    return c;
}

// Written by the server only: a change giving it another value is refused.
inline Column serverOnly(Column c)
{
    c.writable = false;
    return c;
}

// A column condition fragments may name.
inline Column condition(Column c)
{
    c.condition = true;
    return c;
}

// Rows clients read but never insert, update or delete.
inline TableSet readOnly(TableSet set)
{
    set.insert = set.update = set.remove = false;
    return set;
}

} // namespace fireserver::providers
