// libFuzzer target: the condition parser. Any fragment is refused with ConditionError or
// compiled to SQL that carries none of its text: every literal is bound (as many binds as
// placeholders), and the SQL holds only the columns' expressions, keywords and operators.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "server/providers/condition.h"

using namespace fireserver::providers;

namespace {

std::vector<Column> columns()
{
    const auto column = [](const char *name, ColumnType type) {
        Column c;
        c.name = name;
        c.type = type;
        c.size = 40;
        c.condition = true;
        return c;
    };
    std::vector<Column> out = {column("NAME", ColumnType::String),   column("CDATE", ColumnType::DateTime),
                               column("AMOUNT", ColumnType::Bcd),    column("N", ColumnType::Integer),
                               column("STAMP", ColumnType::TimeStamp), column("RATE", ColumnType::Float),
                               column("MEMO", ColumnType::Memo)};
    out[2].precision = 10;
    out[2].scale = 3;
    out.push_back(column("HIDDEN", ColumnType::String));
    out.back().condition = false;
    return out;
}

bool safeChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
        || std::string_view(" ()?,.<>=_").find(c) != std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const std::vector<Column> all = columns();
    const ColumnLookup lookup = [](std::string_view name) -> const Column * {
        for (const Column &c : all) {
            if (c.condition && name.size() == c.name.size()
                && std::equal(name.begin(), name.end(), c.name.begin(),
                              [](char a, char b) { return std::toupper((unsigned char)a) == b; }))
                return &c;
        }
        return nullptr;
    };
    const std::string_view fragment(reinterpret_cast<const char *>(data), size);
    try {
        CompiledCondition c = compileCondition(fragment, lookup, Limits{});
        std::string sql = c.sql;
        // The one quoted text the compiler writes itself.
        for (std::size_t at; (at = sql.find(" ESCAPE '\\'")) != std::string::npos;)
            sql.erase(at, 11);
        std::size_t placeholders = 0;
        for (const char ch : sql) {
            if (!safeChar(ch))
                std::abort();
            placeholders += ch == '?';
        }
        if (placeholders != c.binds.size() || sql.empty())
            std::abort();
    } catch (const ConditionError &) {
    }
    return 0;
}
