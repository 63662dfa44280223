#include "platform/files/replace.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace platform::files {

namespace {

[[noreturn]] void fail(int error, const std::string &what, const path &file)
{
    throw std::system_error(error, std::generic_category(), what + " " + file.string());
}

// Makes the rename itself durable: the folder's entry is on disk too.
void syncFolder(const path &folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return; // some file systems cannot open folders; the data itself is on disk already
    ::fsync(fd);
    ::close(fd);
}

path folderOf(const path &target)
{
    return target.has_parent_path() ? target.parent_path() : path(".");
}

} // namespace

void writeBytes(const path &file, std::string_view bytes)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        fail(errno, "cannot write", file);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            fail(error, "cannot write", file);
        }
        done += std::size_t(n);
    }
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        fail(error, "cannot write", file);
    }
    if (::close(fd) != 0)
        fail(errno, "cannot write", file);
}

void replaceFile(const path &target, const std::function<void(const path &fresh)> &produce, perms mode)
{
    const path folder = folderOf(target);
    // mkstemp gives a name nobody else holds; the leading dot keeps it out of casual listings.
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        fail(errno, "cannot create a file beside", target);
    ::close(fd);
    const path fresh(pattern);
    try {
        produce(fresh);
        // Whatever produced it (a library writing the file itself), it is on disk before it
        // takes the target's name.
        const int sync = ::open(fresh.c_str(), O_RDONLY | O_CLOEXEC);
        if (sync < 0 || ::fsync(sync) != 0) {
            const int error = errno;
            if (sync >= 0)
                ::close(sync);
            fail(error, "cannot write", fresh);
        }
        ::close(sync);
        std::error_code ec;
        std::filesystem::permissions(fresh, mode, ec);
        if (ec)
            fail(ec.value(), "cannot set the permissions of", fresh);
        if (std::rename(fresh.c_str(), target.c_str()) != 0)
            fail(errno, "cannot replace", target);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(fresh, ignored);
        throw;
    }
    syncFolder(folder);
}

void writeFileReplacing(const path &target, std::string_view bytes, perms mode)
{
    replaceFile(
        target, [bytes](const path &fresh) { writeBytes(fresh, bytes); }, mode);
}

void copyFileReplacing(const path &source, const path &target, perms mode)
{
    replaceFile(
        target,
        [&source](const path &fresh) {
            std::error_code ec;
            std::filesystem::copy_file(source, fresh, std::filesystem::copy_options::overwrite_existing, ec);
            if (ec)
                fail(ec.value(), "cannot copy " + source.string() + " to", fresh);
        },
        mode);
}

void moveFileReplacing(const path &source, const path &target, perms mode)
{
    std::error_code ec;
    if (std::filesystem::equivalent(source, target, ec))
        return;
    if (std::rename(source.c_str(), target.c_str()) == 0) {
        std::filesystem::permissions(target, mode, ec);
        syncFolder(folderOf(target));
        return;
    }
    if (errno != EXDEV)
        fail(errno, "cannot move " + source.string() + " to", target);
    // Another file system: a whole copy first, the original goes only once the copy is in place.
    copyFileReplacing(source, target, mode);
    std::filesystem::remove(source, ec);
}

} // namespace platform::files
