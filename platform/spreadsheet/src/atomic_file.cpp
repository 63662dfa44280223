#include "atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "platform/spreadsheet/sheet.h"

namespace platform::spreadsheet::detail {
namespace {

[[noreturn]] void fail(const std::filesystem::path& path, const std::string& reason)
{
    throw SpreadsheetError(SpreadsheetError::Kind::WriteFailed,
                           "無法寫入檔案「" + path.string() + "」: " + reason);
}

} // namespace

void writeBytes(const std::filesystem::path& path, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        fail(path, std::strerror(errno));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            fail(path, std::strerror(err));
        }
        done += static_cast<std::size_t>(n);
    }
    // On disk before the rename makes it the user's file, so a crash leaves the old file or
    // the new one, never an empty one.
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        fail(path, std::strerror(err));
    }
    if (::close(fd) != 0)
        fail(path, std::strerror(errno));
}

void replaceFile(const std::filesystem::path& target,
                 const std::function<void(const std::filesystem::path&)>& produce)
{
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // mkstemp gives a name nobody else holds; the leading dot keeps it out of casual listings.
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        fail(target, std::strerror(errno));
    ::close(fd);
    const std::filesystem::path temporary(pattern);
    try {
        produce(temporary);
        // mkstemp creates the file 0600; an export is an ordinary user file.
        std::error_code ignored;
        std::filesystem::permissions(temporary,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
                                         | std::filesystem::perms::group_read | std::filesystem::perms::others_read,
                                     ignored);
        if (std::rename(temporary.c_str(), target.c_str()) != 0)
            fail(target, std::strerror(errno));
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw;
    }
}

} // namespace platform::spreadsheet::detail
