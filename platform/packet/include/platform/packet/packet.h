#pragma once

#include <string_view>

// Names shared by the provider client and the server's provider framework; docs/protocol.md
// describes the packets they name.
namespace platform::packet {

// Opens the text of every error a malformed packet raises.
inline constexpr std::string_view kMalformed = "malformed data packet: ";

inline constexpr std::string_view kDataLibrary = "DataModules";
inline constexpr std::string_view kOpenOperation = "Open";
inline constexpr std::string_view kApplyOperation = "Apply";
inline constexpr std::string_view kProviderParam = "ProviderName";
inline constexpr std::string_view kParamsParam = "Params";
inline constexpr std::string_view kMaxErrorsParam = "MaxErrors";
inline constexpr std::string_view kDeltaParam = "Delta";
inline constexpr std::string_view kResult = "Result";

// Time stamps travel as local civil time text of exactly this form.
inline constexpr std::string_view kTimeStampFormat = "yyyy-MM-dd HH:mm:ss.zzz";
inline constexpr std::size_t kTimeStampLength = 23;

// Column types on the wire, in the order of platform::data::FieldType.
inline constexpr std::string_view kColumnTypes[] = {"string",   "widestring", "memo",  "blob",
                                                    "graphic",  "integer",    "float", "boolean",
                                                    "datetime", "timestamp",  "bcd",   "dataset"};
inline constexpr std::string_view kParamTypes[] = {"string", "integer", "datetime", "fixedchar"};
inline constexpr std::string_view kDeltaOps[] = {"none", "insert", "update", "delete"};

// Depth of nested data-set columns either side accepts.
inline constexpr int kMaxNesting = 8;

} // namespace platform::packet
