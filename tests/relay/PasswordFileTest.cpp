/*
 * Checks which files ReadPasswordFile accepts and which words it refuses with. passwordOf writes a
 * file with given content and mode and folds both outcomes into one string, a refusal marked by
 * "refused: ", so tables can compare either kind directly. Content, permissions, file type and
 * ownership are each tested with the other conditions met.
 */
#include "relay/PasswordFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/TempDir.h"

using namespace vellaro;
using namespace vellaro::test;

namespace {

// The password read from a file of content and mode, or the refusal's reason.
std::string passwordOf(const TempDir& dir, const std::string& content, mode_t mode = 0600) {
    // Every case reuses one name, so the previous file is removed first: left at mode 0400, it
    // could not be opened for writing by an ordinary user.
    const std::string path = dir.file("pw");
    ::unlink(path.c_str());
    WriteFileBytes(path, content);
    // Set after the write, since 0400 would forbid it, and by chmod because the umask does not
    // alter its result.
    EXPECT_EQ(::chmod(path.c_str(), mode), 0);
    const auto read = ReadPasswordFile(path);
    return std::holds_alternative<std::string>(read) ? std::get<std::string>(read)
                                                     : "refused: " + std::get<Refusal>(read).reason;
}

TEST(PasswordFile, TheFirstLineIsThePassword) {
    TempDir dir;
    const std::string longest(MaxPasswordBytes, 'p');
    // The limit counts the password without its line end: 1024 bytes plus CR LF pass, while 1025
    // bytes are refused, with or without a newline. A CR is dropped only just before the newline;
    // inside the line it is refused.
    const std::pair<std::string, std::string> cases[] = {
        {"letmein\n", "letmein"},
        {"letmein", "letmein"},
        {"letmein\r\n", "letmein"},
        {"let me in\nsecond line\n", "let me in"},
        {longest + "\r\n", longest},
        {longest, longest},
        {"\nletmein\n", "refused: " + dir.file("pw") + ": its first line, the password, is empty"},
        {"", "refused: " + dir.file("pw") + ": its first line, the password, is empty"},
        {"let\rme\n", "refused: " + dir.file("pw") + ": the password holds a CR or NUL byte"},
        {std::string("let\0me\n", 7),
         "refused: " + dir.file("pw") + ": the password holds a CR or NUL byte"},
        {longest + "p\n",
         "refused: " + dir.file("pw") + ": its first line is longer than 1024 bytes"},
        {longest + "pp",
         "refused: " + dir.file("pw") + ": its first line is longer than 1024 bytes"},
    };
    for (const auto& [content, expected] : cases)
        EXPECT_EQ(passwordOf(dir, content), expected) << content.substr(0, 40);
}

TEST(PasswordFile, OnlyAFileOfTheUsersAlone) {
    TempDir dir;
    // The owner's own bits do not matter, not even the execute bit in 0700.
    for (const mode_t mode : {0600, 0400, 0700})
        EXPECT_EQ(passwordOf(dir, "letmein\n", mode), "letmein") << std::oct << mode;
    // Any single bit for group or others is enough to refuse: 0610 fails on the group's execute
    // bit alone.
    for (const mode_t mode : {0640, 0604, 0620, 0602, 0610, 0601, 0666})
        EXPECT_EQ(passwordOf(dir, "letmein\n", mode).substr(0, 9), "refused: ") << std::oct << mode;
    EXPECT_EQ(passwordOf(dir, "x\n", 0644),
              "refused: " + dir.file("pw") +
                  ": has mode 0644, so others may read or change it; make it 0600 (chmod 600)");

    // Never a FIFO (whose open would wait), a device or a directory.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    for (const std::string& path : {dir.file("fifo"), std::string("/dev/null"), dir.path()}) {
        const auto read = ReadPasswordFile(path);
        ASSERT_TRUE(std::holds_alternative<Refusal>(read)) << path;
        EXPECT_EQ(std::get<Refusal>(read).reason, path + ": not a regular file");
    }
    EXPECT_EQ(std::get<Refusal>(ReadPasswordFile(dir.file("none"))).reason,
              dir.file("none") + ": No such file or directory");
}

TEST(PasswordFile, NotAnotherUsersFile) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    TempDir dir;
    // The content and mode would pass, and root can read the file whoever owns it, so only the
    // ownership check can refuse it.
    WriteFileBytes(dir.file("pw"), "letmein\n");
    ASSERT_EQ(::chmod(dir.file("pw").c_str(), 0600), 0);
    ASSERT_EQ(::chown(dir.file("pw").c_str(), 65534, 65534), 0);
    EXPECT_EQ(std::get<Refusal>(ReadPasswordFile(dir.file("pw"))).reason,
              dir.file("pw") + ": belongs to another user; a password file must be your own");
}

} // namespace
