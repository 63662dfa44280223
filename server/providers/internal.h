#pragma once

// What the files of the provider framework share: the values a client sends, the change
// log as read from its packet, refusals, and the module's state. Not part of the
// framework's interface.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/wire/cbor.h"
#include "server/core/database.h"
#include "server/core/registry.h"
#include "server/providers/declaration.h"
#include "server/providers/module.h"

namespace fireserver::providers {

namespace detail {

using platform::wire::cbor::Reader;
using platform::wire::cbor::Writer;

inline constexpr const char *kLibrary = "DataModules";

// A column of file contents: stored and sent in pieces, never read with its row.
inline bool isContents(ColumnType t)
{
    return t == ColumnType::Blob || t == ColumnType::Graphic;
}

[[noreturn]] void fault(const char *cls, const std::string &message);

// A row of a change log that cannot be written; the message goes back to the client.
class RowRefused : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// ------------------------------------------------------------------ values

// A value as the client sent it, before it is checked against its column. Bytes are those of
// the change log's packet, which outlives the values read from it: a large file is not copied
// until it is written.
struct InValue {
    enum Kind { Null, Text, Int, Real, Bool, Bytes } kind = Null;
    std::string text;
    std::int64_t i = 0;
    double d = 0;
    std::span<const std::uint8_t> bytes;
};
using Named = std::vector<std::pair<std::string, InValue>>;

// The client's value as stored in `column`; RowRefused when it does not fit.
DbValue storedValue(const Column &column, const InValue &v);
// An open parameter's value as bound, unchecked (it is compared, never stored).
DbValue boundValue(const InValue &v);

const Column *findColumn(const TableSet &set, std::string_view name); // case-insensitive
// A column parameters and conditions may name: a sent one or one of the set's filters.
const Column *findFilterColumn(const TableSet &set, std::string_view name);
int columnIndex(const TableSet &set, const std::string &name); // exact, or -1
bool isLinkColumn(const std::vector<std::pair<std::string, std::string>> *link, const std::string &name);
// "A.rowid, <columns>": what a set's rows are read with, under the alias `alias`; with
// `contentsLengths`, the set's own contents columns as their lengths (which SQLite gives
// without reading them).
std::string selectList(const TableSet &set, const char *alias, bool contentsLengths = false);

// ------------------------------------------------------------------ packets

enum class Op { None, Insert, Update, Delete };

struct Delta {
    int id = 0;
    Op op = Op::None;
    std::string token;
    Named key, old, values;
    std::vector<std::pair<std::string, std::vector<Delta>>> nested;
};

struct OpenParam {
    std::string name;
    std::string type;
    InValue value;
};

// A refused row: the message and, when the row exists, its current values.
struct Refusal {
    int id = 0;
    std::string message;
    std::optional<Writer> current;
};

// What the change log of one apply may hold once decoded; a change log past either is refused
// whole.
struct DeltaBounds {
    std::size_t rows;  // rows, nested ones included
    std::size_t named; // values one row names in its key, its originals or its values
};
inline constexpr const char *kApplyTooLarge = "一次上傳的資料過多，伺服器無法處理，請分次存入或稍後再試";
inline constexpr const char *kTooManyNamed = "異動記錄的欄位過多";

// The memory one apply takes beyond its packet (its change log as decoded, the current values
// of the rows it refuses), counted before it is taken: `own` bytes, and beyond them what
// `hold` (given the bytes more) can hold of the server's memory, a mebibyte at a time. Past
// that the apply is refused (kApplyTooLarge).
class Holding
{
public:
    Holding(std::size_t own, std::function<bool(std::size_t)> hold) : own_(own), hold_(std::move(hold)) {}

    void take(std::size_t n);
    // n items of T in one block.
    template <class T>
    void items(std::size_t n)
    {
        if (n > kMost / sizeof(T))
            tooLarge();
        take(n * sizeof(T) + kBlock);
    }
    // A string of n bytes: past the 15 it keeps in itself, a block of its own.
    void text(std::size_t n)
    {
        if (n > 15)
            take(n + 1 + kBlock);
    }

private:
    // What glibc's allocator keeps beside each block, and a block's rounding.
    static constexpr std::size_t kBlock = 16;
    // More than any server has: a count past it could only overflow.
    static constexpr std::size_t kMost = std::size_t(1) << 40;

    [[noreturn]] static void tooLarge();

    const std::size_t own_;
    const std::function<bool(std::size_t)> hold_;
    std::size_t used_ = 0, held_ = 0;
};

std::vector<Delta> readDelta(std::span<const std::uint8_t> bytes, const DeltaBounds &bounds, Holding &holding);
std::vector<OpenParam> readParams(std::span<const std::uint8_t> bytes);

void writeColumns(Writer &w, const TableSet &set);
// Writes column `i` of the statement's row as the packet value of `type`.
void writeColumn(Writer &w, const Statement &s, int i, ColumnType type);
std::string_view typeName(ColumnType t);
std::vector<std::uint8_t> applyAnswer(bool committed, std::vector<Refusal> &refusals,
                                      const std::vector<std::pair<int, std::int64_t>> &tokens);

} // namespace detail

// ------------------------------------------------------------------ the module

struct DataModule::State {
    State(Server &s, std::string n, Limits l) : server(s), name(std::move(n)), limits(l) {}

    // What every open of a provider sends and asks alike, made once when it is added: its
    // columns as the packet describes them, its query up to its conditions, and the
    // queries of its nested sets.
    struct OpenTexts {
        detail::Writer columns;
        std::string select;
        std::map<const NestedSet *, std::string> nested;
    };

    Server &server;
    std::string name;
    Limits limits;
    std::map<std::string, Provider> providers;
    std::map<std::string, OpenTexts> openTexts; // by provider
    std::vector<OrphanRule> orphanRules;
    mutable std::mutex knobs;
    mutable std::set<std::string> refuseNext; // providers whose next change is refused

    const Provider &provider(const std::string &providerName) const;
    bool takeRefusal(const std::string &providerName) const;

    // `call`: the wire call whose answer reads large contents as it goes out; none: all of
    // them in the packet.
    std::vector<std::uint8_t> open(const std::string &user, const Provider &p, std::span<const std::uint8_t> bytes,
                                   Call *call = nullptr) const;
    // `hold`: holds more of the server's memory for what the change log decodes to (Call::hold);
    // an empty one holds nothing, and an apply past its own share is then refused.
    std::vector<std::uint8_t> apply(const std::string &user, const std::string &userName, const Provider &p,
                                    int maxErrors, std::span<const std::uint8_t> bytes,
                                    const std::function<bool(std::size_t)> &hold) const;
};

} // namespace fireserver::providers
