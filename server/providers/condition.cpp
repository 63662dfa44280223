/*
 * Compiles a client's filter text into SQL condition text with `?` placeholders, plus the values
 * to bind to them. Lexer turns the text into tokens on demand. Compiler holds one lookahead token
 * and parses by recursive descent: OR over AND over parenthesised groups or single predicates.
 * Each step appends to `out_.sql`, and each literal is pushed to `out_.binds` in the same order as
 * its placeholder. Columns are checked through the caller's lookup, and literals are converted to
 * the column's type. compileCondition checks the fragment's length before compiling.
 */
#include "server/providers/condition.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace fireserver::providers {
namespace {

// Cmp covers every comparison operator; its text tells `=`, `<>`, `<`, `<=`, `>` and `>=` apart.
enum class Tok { End, Name, Dot, Open, Close, Comma, Cmp, String, Number };

struct Token {
    Tok kind = Tok::End;
    std::string text; // name (upper case), operator, string contents, number digits
};

bool isNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9');
}

// Names are upper-cased so that keywords and column lookups ignore case: "and" matches "AND". The
// cast to unsigned char keeps bytes above 0x7f valid for toupper.
std::string upper(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

class Lexer
{
public:
    explicit Lexer(std::string_view text) : s_(text) {}

    // Returns a default token of kind End once the text is used up, so callers can keep calling
    // and test for End.
    Token next()
    {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' || s_[i_] == '\n'))
            ++i_;
        if (i_ >= s_.size())
            return {};
        const char c = s_[i_];
        if (isNameStart(c)) {
            const std::size_t b = i_;
            while (i_ < s_.size() && isNameChar(s_[i_]))
                ++i_;
            return {Tok::Name, upper(s_.substr(b, i_ - b))};
        }
        if (c >= '0' && c <= '9') {
            const std::size_t b = i_;
            while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9')
                ++i_;
            // Text such as "12ab" is rejected rather than split into a number and a name. Number
            // tokens carry no sign or decimal point, so "-5" fails at '-', and negative or
            // fractional values must be written as quoted strings.
            if (i_ < s_.size() && isNameChar(s_[i_]))
                throw ConditionError("查詢條件不正確: 無法辨識的文字");
            return {Tok::Number, std::string(s_.substr(b, i_ - b))};
        }
        ++i_;
        switch (c) {
        case '.':
            return {Tok::Dot, "."};
        case '(':
            return {Tok::Open, "("};
        case ')':
            return {Tok::Close, ")"};
        case ',':
            return {Tok::Comma, ","};
        case '=':
            return {Tok::Cmp, "="};
        case '<':
            if (i_ < s_.size() && (s_[i_] == '>' || s_[i_] == '=')) {
                // Consumes the second character only for "<>" or "<=". In "A<5", the 5 is left for
                // the next token.
                return {Tok::Cmp, s_[i_++] == '>' ? "<>" : "<="};
            }
            return {Tok::Cmp, "<"};
        case '>':
            if (i_ < s_.size() && s_[i_] == '=') {
                ++i_;
                return {Tok::Cmp, ">="};
            }
            return {Tok::Cmp, ">"};
        case '\'': {
            std::string text;
            for (;;) {
                if (i_ >= s_.size())
                    throw ConditionError("查詢條件不正確: 引號未結束");
                if (s_[i_] == '\'') {
                    // A doubled quote inside a string stands for one quote: 'O''Brien' yields
                    // O'Brien.
                    if (i_ + 1 < s_.size() && s_[i_ + 1] == '\'') {
                        text += '\'';
                        i_ += 2;
                        continue;
                    }
                    ++i_;
                    return {Tok::String, std::move(text)};
                }
                text += s_[i_++];
            }
        }
        default:
            throw ConditionError("查詢條件不正確: 不允許的字元");
        }
    }

private:
    std::string_view s_;
    // Offset of the next unread character in `s_`.
    std::size_t i_ = 0;
};

bool isDateType(ColumnType t)
{
    return t == ColumnType::DateTime || t == ColumnType::TimeStamp;
}

bool isNumberType(ColumnType t)
{
    return t == ColumnType::Integer || t == ColumnType::Float || t == ColumnType::Boolean || t == ColumnType::Bcd;
}

// The most digits of a number literal: a decimal column holds at most 32.
constexpr std::size_t kMaxNumberDigits = 40;

// Empty input is not all digits, so "5." or ".5" fail as numbers: one side of the dot is empty.
bool allDigits(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

class Compiler
{
public:
    // Reads the first token at once, so `tok_` always holds the current lookahead before any parse
    // method runs.
    Compiler(std::string_view text, const ColumnLookup &columns, const Limits &limits)
        : lex_(text), columns_(columns), limits_(limits)
    {
        advance();
    }

    CompiledCondition run()
    {
        // Any token left after a complete condition, as in "A=1 B=2", is an error rather than
        // being ignored.
        parseOr(0);
        if (tok_.kind != Tok::End)
            fail("條件之後有多餘的文字");
        return std::move(out_);
    }

private:
    [[noreturn]] static void fail(const std::string &why) { throw ConditionError("查詢條件不正確: " + why); }

    void advance() { tok_ = lex_.next(); }
    bool keyword(const char *word) const { return tok_.kind == Tok::Name && tok_.text == word; }

    // AND binds tighter than OR, as in SQL: "A=1 OR B=2 AND C=3" parses as A=1 OR (B=2 AND C=3),
    // and the emitted text keeps the same order, so SQL reads it the same way.
    void parseOr(int depth)
    {
        parseAnd(depth);
        while (keyword("OR")) {
            advance();
            out_.sql += " OR ";
            parseAnd(depth);
        }
    }

    void parseAnd(int depth)
    {
        parseUnary(depth);
        while (keyword("AND")) {
            advance();
            out_.sql += " AND ";
            parseUnary(depth);
        }
    }

    void parseUnary(int depth)
    {
        // `depth` counts open parentheses. With a limit of 2, "((A=1))" passes, but the third '('
        // in "(((A=1)))" sees depth 2 and fails.
        if (tok_.kind == Tok::Open) {
            if (depth >= limits_.depth)
                fail("括號層數過多");
            advance();
            out_.sql += '(';
            parseOr(depth + 1);
            if (tok_.kind != Tok::Close)
                fail("括號不成對");
            advance();
            out_.sql += ')';
            return;
        }
        parsePredicate();
    }

    // Accepts NAME or M.NAME; any other alias is rejected. Keywords are refused as column names
    // before the lookup, so "AND = 1" fails here.
    const Column &parseColumn()
    {
        if (tok_.kind != Tok::Name)
            fail("缺少欄位名稱");
        std::string name = tok_.text;
        advance();
        if (tok_.kind == Tok::Dot) {
            if (name != "M")
                fail("不允許的資料表別名 " + name);
            advance();
            if (tok_.kind != Tok::Name)
                fail("缺少欄位名稱");
            name = tok_.text;
            advance();
        }
        static const char *const reserved[] = {"AND", "OR", "NOT", "IN", "LIKE"};
        for (const char *r : reserved) {
            if (name == r)
                fail("缺少欄位名稱");
        }
        // A null result from the lookup means the column is not allowed.
        const Column *column = columns_(name);
        if (!column)
            fail("不允許的欄位 " + name);
        return *column;
    }

    // A literal compared with `column`, as the value bound for it.
    SqlValue literal(const Column &column)
    {
        // from_chars fails beyond the int64 range. Float and Bcd columns get a double, Integer and
        // Boolean an int64, and other columns the text of the parsed value. For a text column, 007
        // binds "7", not "007".
        if (tok_.kind == Tok::Number) {
            std::int64_t v = 0;
            const auto [p, ec] = std::from_chars(tok_.text.data(), tok_.text.data() + tok_.text.size(), v);
            if (ec != std::errc())
                fail("數字過大");
            advance();
            if (isDateType(column.type))
                fail("日期須以 'yyyy/mm/dd' 表示");
            if (column.type == ColumnType::Bcd || column.type == ColumnType::Float)
                return double(v);
            if (isNumberType(column.type))
                return v;
            return std::to_string(v);
        }
        if (tok_.kind != Tok::String)
            fail("缺少比較的值");
        std::string text = std::move(tok_.text);
        advance();
        // Quoted values for date columns go through dateValue. Number columns check the text's
        // shape before converting it.
        if (isDateType(column.type))
            return dateValue(text);
        if (isNumberType(column.type)) {
            // Only a leading '-' is allowed as a sign. For "-12.5", digits is "12.5", the dot is
            // at 2, and "12" and "5" are both all digits.
            const bool negative = !text.empty() && text[0] == '-';
            const std::string_view digits = std::string_view(text).substr(negative ? 1 : 0);
            const auto dot = digits.find('.');
            const bool number = dot == std::string_view::npos
                ? allDigits(digits)
                : allDigits(digits.substr(0, dot)) && allDigits(digits.substr(dot + 1));
            if (!number)
                fail("數值欄位 " + column.name + " 的值不是數字");
            // Integer and Boolean values must have no fraction. from_chars parses the whole text,
            // sign included, and must consume all of it.
            if (column.type == ColumnType::Integer || column.type == ColumnType::Boolean) {
                if (dot != std::string_view::npos)
                    fail("整數欄位 " + column.name + " 的值不是整數");
                std::int64_t v = 0;
                const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
                if (ec != std::errc() || p != text.data() + text.size())
                    fail("數字過大");
                return v;
            }
            // A number no column holds (hundreds of digits) is no comparison the client's
            // conditions make.
            if (digits.size() > kMaxNumberDigits)
                fail("數字過大");
            double v = 0;
            // Must consume the whole text and give a finite value; the digit check above has
            // already limited the input to at most 40 digits plus an optional sign and dot.
            const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v))
                fail("數字過大");
            return v;
        }
        return text;
    }

    // 'yyyy/mm/dd' becomes 'yyyy-mm-dd 00:00:00.000'. A full 23-character stamp is also accepted
    // as written. Impossible dates, such as the 30th of February, fail isCalendarStamp in both
    // forms.
    static SqlValue dateValue(const std::string &text)
    {
        if (text.empty())
            return std::string(); // earlier than every stored date
        if (text.size() == 10 && text[4] == '/' && text[7] == '/') {
            std::string stamp = text.substr(0, 4) + "-" + text.substr(5, 2) + "-" + text.substr(8, 2) + " 00:00:00.000";
            if (isCalendarStamp(stamp))
                return stamp;
        }
        if (isCalendarStamp(text))
            return text;
        fail("日期須以 'yyyy/mm/dd' 表示");
    }

    // Rewrites the client's "[x]" literal syntax into backslash escapes for `ESCAPE '\'`. "[%]"
    // becomes "\%" and "[a]" becomes "a", while bare % and _ stay wildcards. A lone backslash is
    // doubled so it matches itself.
    std::string likePattern(const std::string &pattern)
    {
        std::string out;
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            char c = pattern[i];
            if (c == '[') {
                // "[x]": the character x itself, x being one character of one or more bytes.
                std::size_t len = 1;
                if (i + 1 < pattern.size()) {
                    const auto lead = static_cast<unsigned char>(pattern[i + 1]);
                    // The width of x comes from its lead byte in UTF-8: below 0x80 is 1 byte, 0xe0
                    // and up is 3 bytes, 0xf0 and up is 4 bytes, otherwise 2 bytes.
                    len = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
                }
                // The closing bracket must sit right after x. For "[%]x", i=0 and len=1, so
                // pattern[2] must be ']'. Then i becomes 2, and the loop's ++i resumes at 'x'.
                if (i + 1 + len >= pattern.size() || pattern[i + 1 + len] != ']')
                    fail("LIKE 樣式的方括號不正確");
                const std::string_view ch = std::string_view(pattern).substr(i + 1, len);
                if (ch == "\\" || ch == "%" || ch == "_")
                    out += '\\';
                out += ch;
                i += len + 1;
                continue;
            }
            if (c == ']')
                fail("LIKE 樣式的方括號不正確");
            if (c == '\\')
                out += '\\';
            out += c;
        }
        return out;
    }

    void parsePredicate()
    {
        const Column &column = parseColumn();
        // Bcd columns are cast to REAL so they compare numerically with the double values bound
        // for them. LIKE below uses the plain column expression.
        const std::string expr = column.type == ColumnType::Bcd ? "CAST(" + columnExpression(column, "M") + " AS REAL)"
                                                                : columnExpression(column, "M");
        if (tok_.kind == Tok::Cmp) {
            const std::string op = tok_.text;
            advance();
            // The bind is pushed before its "?" is appended. Every predicate adds exactly one bind
            // per placeholder, so the two stay in step.
            out_.binds.push_back(literal(column));
            out_.sql += expr + " " + op + " ?";
            return;
        }
        bool negated = false;
        // NOT is accepted only between a column and IN or LIKE. "A NOT = 1" reaches the final
        // fail.
        if (keyword("NOT")) {
            negated = true;
            advance();
        }
        if (keyword("IN")) {
            advance();
            if (tok_.kind != Tok::Open)
                fail("IN 之後須有括號");
            advance();
            out_.sql += expr + (negated ? " NOT IN (" : " IN (");
            // At least one item is required: "IN ()" fails in literal, because ')' is not a value.
            // With an item limit of 3, the check fails on the fourth item.
            for (int n = 0;; ++n) {
                if (n >= limits_.inItems)
                    fail("IN 的項目過多");
                out_.binds.push_back(literal(column));
                out_.sql += n ? ", ?" : "?";
                if (tok_.kind == Tok::Comma) {
                    advance();
                    continue;
                }
                if (tok_.kind != Tok::Close)
                    fail("IN 的括號不成對");
                advance();
                out_.sql += ')';
                return;
            }
        }
        if (keyword("LIKE")) {
            advance();
            if (tok_.kind != Tok::String)
                fail("LIKE 之後須有引號括住的樣式");
            // The pattern is bound as text whatever the column's type, after bracket escapes are
            // rewritten.
            out_.binds.push_back(likePattern(tok_.text));
            advance();
            out_.sql += columnExpression(column, "M") + (negated ? " NOT LIKE ? ESCAPE '\\'" : " LIKE ? ESCAPE '\\'");
            return;
        }
        fail("缺少比較運算子");
    }

    Lexer lex_;
    const ColumnLookup &columns_;
    const Limits &limits_;
    // Current lookahead token, replaced by each advance().
    Token tok_;
    // Accumulates SQL text and binds as parsing proceeds; run() moves it out.
    CompiledCondition out_;
};

} // namespace

// Accepts only "yyyy-mm-dd hh:mm:ss.mmm" with a real calendar day. The helper returns -1 for a
// non-digit field, and the range checks then reject it.
bool isCalendarStamp(std::string_view s)
{
    const auto number = [&s](std::size_t at, std::size_t length) {
        int v = 0;
        for (std::size_t i = at; i < at + length; ++i) {
            if (s[i] < '0' || s[i] > '9')
                return -1;
            v = v * 10 + (s[i] - '0');
        }
        return v;
    };
    // The length and separator checks come first, so every index read by `number` is in range.
    if (s.size() != 23 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':' || s[19] != '.')
        return false;
    const int y = number(0, 4), m = number(5, 2), d = number(8, 2);
    const int hh = number(11, 2), mm = number(14, 2), ss = number(17, 2), ms = number(20, 3);
    // Year 0000 is rejected. Milliseconds need only be digits, since three digits cannot exceed
    // 999.
    if (y < 1 || m < 1 || m > 12 || d < 1 || hh < 0 || hh > 23 || mm < 0 || mm > 59 || ss < 0 || ss > 59 || ms < 0)
        return false;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2000 is a leap year and 1900 is not, so February 29 passes only in leap
    // years.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

std::string columnExpression(const Column &column, std::string_view alias)
{
    // A column's own expression, when set, replaces alias.name. Otherwise alias "M" and name
    // "PRICE" give "M.PRICE".
    return column.expr.empty() ? std::string(alias) + "." + column.name : column.expr;
}

CompiledCondition compileCondition(std::string_view fragment, const ColumnLookup &columns, const Limits &limits)
{
    // Length is measured in bytes and checked before any lexing.
    if (fragment.size() > limits.fragmentLength)
        throw ConditionError("查詢條件不正確: 條件過長");
    CompiledCondition c = Compiler(fragment, columns, limits).run();
    if (c.sql.empty())
        throw ConditionError("查詢條件不正確: 條件是空的");
    return c;
}

} // namespace fireserver::providers
