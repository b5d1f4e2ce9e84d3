#include "platform/SaveTarget.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/TempDir.h"

using namespace vellaro;
using namespace vellaro::test;
namespace fs = std::filesystem;

namespace {

using Kind = SaveTarget::Kind;

TEST(SaveTargetKind, PrintsItsName) {
    EXPECT_EQ(testing::PrintToString(Kind::Replace), "Replace");
    EXPECT_EQ(testing::PrintToString(Kind::InPlace), "InPlace");
    EXPECT_EQ(testing::PrintToString(Kind::Descriptor), "Descriptor");
}

// Names for the program's own descriptors are written through them; other
// names under /dev/ and /proc/, and names whose links lead there, in place.
TEST(SaveTarget, OwnDescriptorsAndPseudoFiles) {
    const int spare = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(spare, 0);
    const int readOnly = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(readOnly, 0);
    const std::string spareText = std::to_string(spare);
    TempDir dir;
    fs::create_symlink("/dev/null", dir.file("to-null"));
    fs::create_symlink("/proc/self/fd", dir.file("fds"));
    // A regular file that another process could hold open: its name under
    // /proc/ must not be renamed over.
    WriteFileBytes(dir.file("held.txt"), "x");
    const int held = ::open(dir.file("held.txt").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    const std::string heldName =
        "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(held);

    struct Case {
        std::string name;
        Kind kind;
        int descriptor; // or, for InPlace, -1
        std::string path;
    };
    const Case cases[] = {
        {"/dev/stdout", Kind::Descriptor, 1, ""},
        {"/dev/stderr", Kind::Descriptor, 2, ""},
        {"/dev/fd/" + spareText, Kind::Descriptor, spare, ""},
        {"/proc/self/fd/" + spareText, Kind::Descriptor, spare, ""},
        {"/dev/null", Kind::InPlace, -1, "/dev/null"},
        {dir.file("to-null"), Kind::InPlace, -1, "/dev/null"},
        // a link in the directory part leads under /proc/ too
        {dir.file("fds/") + spareText, Kind::InPlace, -1, ""},
        {heldName, Kind::InPlace, -1, fs::canonical(dir.file("held.txt")).string()},
        // numbers the kernel would not take for a descriptor: never read as one
        {"/dev/fd/0" + spareText, Kind::InPlace, -1, ""},
        {"/dev/fd/4294967297", Kind::InPlace, -1, ""},
    };
    for (const Case& c : cases) {
        const SaveTarget target = FindSaveTarget(c.name);
        EXPECT_EQ(target.error, 0) << c.name;
        EXPECT_EQ(target.kind, c.kind) << c.name;
        if (c.kind == Kind::Descriptor) {
            EXPECT_EQ(target.descriptor, c.descriptor) << c.name;
        }
        if (!c.path.empty()) {
            EXPECT_EQ(target.path, c.path) << c.name;
        }
    }
    // Not open, or not open for writing.
    EXPECT_EQ(FindSaveTarget("/dev/fd/" + std::to_string(readOnly)).error, EBADF);
    ::close(readOnly);
    EXPECT_EQ(FindSaveTarget("/dev/fd/" + std::to_string(readOnly)).error, EBADF);
    ::close(spare);
    ::close(held);
}

TEST(SaveTarget, LinksAreFollowedToTheFileTheyName) {
    TempDir dir;
    const std::string home = fs::canonical(dir.path()).string();
    fs::create_directory(dir.file("sub"));
    WriteFileBytes(dir.file("sub/real.txt"), "x");
    fs::create_symlink("sub/real.txt", dir.file("link"));
    fs::create_symlink("sub/chain", dir.file("dangling"));
    fs::create_symlink("../made.txt", dir.file("sub/chain"));
    fs::create_symlink("loop", dir.file("loop"));

    struct Case {
        std::string name;
        std::string path; // or empty for an error
        int error;
    };
    const Case cases[] = {
        {dir.file("plain.txt"), home + "/plain.txt", 0},
        {dir.file("link"), home + "/sub/real.txt", 0},
        // dangling, through a second link: the file the last one names
        {dir.file("dangling"), home + "/made.txt", 0},
        {dir.file("loop"), "", ELOOP},
        {dir.file("sub"), "", EISDIR},
        {dir.file("sub/"), "", EISDIR},
        {dir.file("missing/x"), "", ENOENT},
        {"", "", ENOENT},
    };
    for (const Case& c : cases) {
        const SaveTarget target = FindSaveTarget(c.name);
        EXPECT_EQ(target.error, c.error) << c.name;
        if (c.error == 0) {
            EXPECT_EQ(target.kind, Kind::Replace) << c.name;
            EXPECT_EQ(target.path, c.path) << c.name;
        }
    }
}

} // namespace
