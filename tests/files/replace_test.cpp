// The shared file-replacing helper: the target is either the old file or the whole new one.
#include "platform/files/replace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace platform::files;

namespace {

// Each test gets a fresh folder from mkdtemp, which the fixture removes afterwards along with
// everything in it.
class Replace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Not temp_directory_path(): other tests of this program point TMPDIR elsewhere.
        std::string pattern = "/tmp/replace-test-XXXXXX";
        // mkdtemp fills in the XXXXXX in place, and it returns null on failure. A fatal failure
        // here skips the test body.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::string read(const fs::path &p)
    {
        std::ifstream in(p, std::ios::binary);
        // A file that is missing or unreadable reads as "<missing>", so a comparison cannot match
        // it as an empty file.
        return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "<missing>";
    }
    static void write(const fs::path &p, const std::string &text) { std::ofstream(p, std::ios::binary) << text; }
    // Everything in the folder besides the named files: left-over fresh files would show here.
    std::vector<std::string> others(std::initializer_list<const char *> known) const
    {
        std::vector<std::string> out;
        for (const auto &entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (std::find_if(known.begin(), known.end(), [&](const char *k) { return name == k; }) == known.end())
                out.push_back(name);
        }
        return out;
    }

    fs::path dir;
};

} // namespace

TEST_F(Replace, WritesNewAndExistingFilesWithTheirPermissions)
{
    const fs::path target = dir / "申報 書.pdf";
    writeFileReplacing(target, "first");
    EXPECT_EQ(read(target), "first");
    // A new file gets kUserFile by default. Rewriting it with kProgramFile changes the mode of the
    // existing file too.
    EXPECT_EQ(fs::status(target).permissions(), kUserFile);
    writeFileReplacing(target, "second", kProgramFile);
    EXPECT_EQ(read(target), "second");
    EXPECT_EQ(fs::status(target).permissions(), kProgramFile);
    EXPECT_TRUE(others({"申報 書.pdf"}).empty());

    // A link at the target is replaced by the file, not written through.
    const fs::path elsewhere = dir / "elsewhere";
    write(elsewhere, "untouched");
    const fs::path link = dir / "link";
    fs::create_symlink(elsewhere, link);
    // The link itself is replaced, so its old destination keeps its contents.
    writeFileReplacing(link, "new");
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(read(link), "new");
    EXPECT_EQ(read(elsewhere), "untouched");
}

TEST_F(Replace, AnyFailureLeavesTheTargetAndNoFreshFile)
{
    const fs::path target = dir / "list.xls";
    write(target, "the user's file");
    // The producer writes part of the fresh file and then throws. The exception reaches the
    // caller, and the target keeps its contents.
    EXPECT_THROW(replaceFile(target,
                             [](const fs::path &fresh) {
                                 writeBytes(fresh, "half");
                                 throw std::runtime_error("the producer failed");
                             }),
                 std::runtime_error);
    EXPECT_THROW(copyFileReplacing(dir / "missing", target), std::system_error);
    // Copying from a folder fails just as copying from a missing path does.
    EXPECT_THROW(copyFileReplacing(dir, target), std::system_error); // a folder is no file to copy
    // The target's parent folder does not exist, so no fresh file can be made beside it.
    EXPECT_THROW(writeFileReplacing(dir / "no" / "folder.xls", "x"), std::system_error);
    EXPECT_EQ(read(target), "the user's file");
    // None of the four failures leaves a fresh file in the folder.
    EXPECT_TRUE(others({"list.xls"}).empty());
}

TEST_F(Replace, MovesWithinAndAcrossFileSystems)
{
    // An empty root puts the source in the target's own folder. /dev/shm is normally a separate
    // memory file system, where the move cannot be a plain rename. That round is skipped on
    // systems without /dev/shm.
    for (const char *root : {"", "/dev/shm"}) {
        SCOPED_TRACE(*root ? "another file system" : "same file system");
        fs::path from;
        if (*root) {
            if (!fs::is_directory(root))
                continue;
            std::string pattern = std::string(root) + "/replace-test-XXXXXX";
            ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
            from = fs::path(pattern) / "copy.pdf";
        } else {
            from = dir / "copy.pdf";
        }
        write(from, "contents");
        // The source is made private so the check below shows that the target gets kUserFile, not
        // the source's mode.
        fs::permissions(from, kPrivateFile);
        const fs::path target = dir / "saved.pdf";
        write(target, "old");
        moveFileReplacing(from, target);
        EXPECT_EQ(read(target), "contents");
        // The source is gone after the move, even when it had to be copied across file systems.
        EXPECT_FALSE(fs::exists(from));
        EXPECT_EQ(fs::status(target).permissions(), kUserFile);
        if (*root)
            fs::remove_all(from.parent_path());
        fs::remove(target);
    }
    // Moving a file onto itself keeps it.
    write(dir / "same", "kept");
    // Source and target are the same path, and the file must survive with its contents.
    moveFileReplacing(dir / "same", dir / "same");
    EXPECT_EQ(read(dir / "same"), "kept");
}
