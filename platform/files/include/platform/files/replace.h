#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

// Replacing a file so that it is never lost: the new contents are written into a fresh file in
// the target's folder, flushed to disk, given their permissions, and only then renamed over the
// target in one step. Until that rename the target stays exactly as it was; after it the target
// is the new file. A failure anywhere removes the fresh file and throws std::system_error (its
// text names the file), leaving the target untouched.
namespace platform::files {

using std::filesystem::path;
using std::filesystem::perms;

// Ordinary files the user keeps (exports, saved documents).
inline constexpr perms kUserFile = perms::owner_read | perms::owner_write | perms::group_read | perms::others_read;
// Programs and libraries the client runs or loads.
inline constexpr perms kProgramFile = kUserFile | perms::owner_exec | perms::group_exec | perms::others_exec;
// Copies only this user may read.
inline constexpr perms kPrivateFile = perms::owner_read | perms::owner_write;

// `produce` fills the fresh file (it gets its path, the file exists and is empty); then the
// fresh file is synced, given `mode` and renamed over `target`.
void replaceFile(const path &target, const std::function<void(const path &fresh)> &produce, perms mode = kUserFile);

// Writes `bytes` into `file` and syncs it (for use inside `produce`).
void writeBytes(const path &file, std::string_view bytes);

// `target` becomes a file holding `bytes`.
void writeFileReplacing(const path &target, std::string_view bytes, perms mode = kUserFile);

// `target` becomes a copy of `source` (which stays).
void copyFileReplacing(const path &source, const path &target, perms mode = kUserFile);

// `source` moves to `target`, replacing a file there: renamed in one step on the same file
// system, otherwise copied over as above and then removed. When the move fails, `source` and
// `target` are both as they were. `source` may be left behind only when the copy is in place
// but `source` cannot be removed; the function then still returns normally.
void moveFileReplacing(const path &source, const path &target, perms mode = kUserFile);

} // namespace platform::files
