#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "server/providers/declaration.h"

// Condition fragments as the client's condition builder writes them, parsed and compiled to
// SQL with bound parameters. The grammar (keywords in any case, any white space):
//
//   cond    := and { OR and }
//   and     := unary { AND unary }
//   unary   := '(' cond ')' | pred
//   pred    := column ( cmp literal | [NOT] IN '(' literal { ',' literal } ')' | [NOT] LIKE string )
//   column  := [ 'M' '.' ] name         -- a condition column of the provider
//   cmp     := '=' | '<>' | '<' | '<=' | '>' | '>='
//   literal := string | integer         -- string: '...' with '' for a quote
//
// LIKE patterns keep '%' and '_' as wildcards and take "[c]" as the character c. Against a
// date or time-stamp column a string literal is a date 'yyyy/mm/dd' (midnight), a full
// time stamp, or '' (earlier than every date). Nothing else is accepted, and nothing of the
// text reaches SQL except through the compiled form.
namespace fireserver::providers {

class ConditionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

using SqlValue = std::variant<std::monostate, std::string, std::int64_t, double>;

struct CompiledCondition {
    std::string sql; // with '?' placeholders
    std::vector<SqlValue> binds;
};

// Finds a condition column by name (case-insensitive), or nullptr.
using ColumnLookup = std::function<const Column *(std::string_view name)>;

// A time stamp "yyyy-MM-dd HH:mm:ss.zzz" of a day of the calendar and a time of that day:
// "2024-02-30 ...", "0000-01-01 ..." and "... 24:00:00.000" are none.
bool isCalendarStamp(std::string_view text);

// The SQL expression a column is read with in the provider's query.
std::string columnExpression(const Column &column, std::string_view alias);

CompiledCondition compileCondition(std::string_view fragment, const ColumnLookup &columns, const Limits &limits);

} // namespace fireserver::providers
