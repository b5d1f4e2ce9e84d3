/*
 * Pins how the bytes of a play become lines and which paths may be read at all. SplitPlayLines is
 * fed byte strings directly, while ReadPlayFile gets real paths, some made in a TempDir and some
 * the kernel's own, and returns either the whole file or a Refusal with a reason. Splitting and
 * reading are tested apart: the reader has to keep the CR and NUL bytes that the splitter drops.
 */
#include "relay/PlayFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/TempDir.h"
#include "support/Unprivileged.h"

using namespace vellaro;
using namespace vellaro::test;

namespace {

TEST(SplitPlayLines, LinesWithoutCrLfOrNul) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // An LF ends a line, so a final one opens no further line, while text after the last LF still
    // counts: a\r\n\r\nb gives a, an empty line and b. Strings holding a NUL pass their length, as
    // the constructor would otherwise stop there.
    const Case cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\nb\n\n", {"a", "b", ""}},
        // nothing inside a line can end it on the wire
        {std::string("a\rb\0c\r\r\n", 8), {"abc"}},
        {std::string("\0\r\n", 3), {""}},
        {"\x03"
         "04,01x\xe9\r\n",
         {"\x03"
          "04,01x\xe9"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitPlayLines(c.bytes), c.lines) << c.bytes;
}

// Gives an empty string when the read succeeded, so an expectation about the reason fails instead
// of throwing.
std::string refusal(const std::variant<std::string, Refusal>& read) {
    return std::holds_alternative<Refusal>(read) ? std::get<Refusal>(read).reason : std::string();
}

TEST(ReadPlayFile, ReadsARegularFileWhole) {
    TempDir dir;
    const std::string bytes = std::string("\x03"
                                          "04a\r\n\0b",
                                          8);
    WriteFileBytes(dir.file("pic"), bytes);
    const auto read = ReadPlayFile(dir.file("pic"));
    ASSERT_TRUE(std::holds_alternative<std::string>(read)) << refusal(read);
    EXPECT_EQ(std::get<std::string>(read), bytes);

    WriteFileBytes(dir.file("empty"), "");
    EXPECT_EQ(std::get<std::string>(ReadPlayFile(dir.file("empty"))), "");
}

TEST(ReadPlayFile, SizeLimit) {
    TempDir dir;
    WriteFileBytes(dir.file("limit"), std::string(MaxPlayFileBytes, 'x'));
    EXPECT_EQ(std::get<std::string>(ReadPlayFile(dir.file("limit"))).size(), MaxPlayFileBytes);
    WriteFileBytes(dir.file("over"), std::string(MaxPlayFileBytes + 1, 'x'));
    EXPECT_NE(refusal(ReadPlayFile(dir.file("over"))).find("1 MiB"), std::string::npos);
}

TEST(ReadPlayFile, RefusesWhatIsNotARegularFile) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0666), 0);
    const std::string paths[] = {dir.file("missing"), dir.path(), dir.file("fifo"), "/dev/zero",
                                 ""};
    for (const std::string& path : paths)
        EXPECT_FALSE(refusal(ReadPlayFile(path)).empty()) << path;
}

// The kernel's files pass for regular ones; /proc/self/environ would post the
// relay's environment, its password too.
TEST(ReadPlayFile, RefusesFilesOfPseudoFileSystems) {
    for (const char* path :
         {"/proc/self/environ", "/proc/self/status", "/sys/kernel/uevent_seqnum"}) {
        struct stat info {};
        // Shows first that stat calls the path regular, so being refused cannot be put down to the
        // file type.
        ASSERT_EQ(::stat(path, &info), 0) << path;
        ASSERT_TRUE(S_ISREG(info.st_mode)) << path;
        EXPECT_NE(refusal(ReadPlayFile(path)).find("pseudo file system"), std::string::npos)
            << path;
    }
}

TEST(ReadPlayFile, RefusesAnUnreadableFile) {
    TempDir dir;
    WriteFileBytes(dir.file("secret"), "x\r\n");
    // Write permission only. Root may read whatever the mode bits say, so the read itself has to
    // run unprivileged.
    ASSERT_EQ(::chmod(dir.file("secret").c_str(), 0200), 0);
    const int refused = RunUnprivileged([&] {
        const auto read = ReadPlayFile(dir.file("secret"));
        return std::holds_alternative<Refusal>(read) ? 1 : 0;
    });
    EXPECT_EQ(refused, 1);
}

} // namespace
