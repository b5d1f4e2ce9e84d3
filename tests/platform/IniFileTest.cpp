/*
 * Checks IniFile as an editor of settings text in memory, and ReadIniFile and WriteIniFile as the
 * way between that text and the disk. Two tables of cases drive the in-memory part: one looks a
 * key up in a given text, the other writes a key and compares the whole resulting text. The file
 * tests each work in a TempDir of their own and cover bytes kept exactly, missing files and paths
 * that must raise IoError. The last test covers values that write refuses.
 */
#include "platform/IniFile.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>

#include "platform/IoError.h"
#include "support/TempDir.h"

using namespace vellaro;
using namespace vellaro::test;

namespace {

struct ReadCase {
    const char* what;
    // A std::string, not a C string, so that a case can hold a zero byte.
    std::string text;
    const char* section;
    const char* key;
    // nullopt means that the key was not found, which differs from "", the value of a line such as
    // "k=".
    std::optional<std::string> expected;
};

// GoogleTest finds this by the argument's type and shows a failing case by its name instead of
// dumping the struct's bytes.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.what;
}

class IniRead : public testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, FindsTheValue) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(IniFile(c.text).read(c.section, c.key), c.expected) << c.what;
}

// Longer than the 1023 characters that read returns at most, so the cases below can see the cut.
const std::string Long(1100, 'x');

// The order of the parsing steps shows in some cases. The long quoted value comes back as 1023 x's
// with no quote in front, so the quotes go before the cut. The search ends at the first section
// that matches, even if only a later one of that name has the key. The zero-byte text needs its
// length given: 4 bytes for "[S]\n" and 6 for "k=a\0b\n" make 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniRead,
    testing::Values(
        ReadCase{"plain", "[S]\nk=v\n", "S", "k", "v"},
        ReadCase{"names ignore case", "[vellaro SETUP]\ngRiD=1\n", "Vellaro Setup", "Grid", "1"},
        ReadCase{"blanks around names and values", " [ S ] \n\t k \t= \t a b \t\n", "S", "k",
                 "a b"},
        ReadCase{"double quotes", "[S]\nk=\" a \"\n", "S", "k", " a "},
        ReadCase{"single quotes", "[S]\nk='a'\n", "S", "k", "a"},
        ReadCase{"quotes that do not match", "[S]\nk=\"a'\n", "S", "k", "\"a'"},
        ReadCase{"a lone quote", "[S]\nk=\"\n", "S", "k", "\""},
        ReadCase{"quotes inside", "[S]\nk=a\"b\"\n", "S", "k", "a\"b\""},
        ReadCase{"empty value", "[S]\nk=\n", "S", "k", ""},
        ReadCase{"equals sign in the value", "[S]\nk=a=b\n", "S", "k", "a=b"},
        ReadCase{"missing key", "[S]\nj=1\n", "S", "k", std::nullopt},
        ReadCase{"missing section", "[T]\nk=1\n", "S", "k", std::nullopt},
        ReadCase{"key of another section", "[T]\nk=1\n[S]\nk=2\n[U]\nk=3\n", "S", "k", "2"},
        ReadCase{"first key wins", "[S]\nk=1\nK=2\n", "S", "k", "1"},
        ReadCase{"first section wins", "[S]\nj=1\n[s]\nk=2\n", "S", "k", std::nullopt},
        ReadCase{"key before any section", "k=1\n[S]\n", "S", "k", std::nullopt},
        ReadCase{"comment", "[S]\n;k=1\nk=2\n", "S", "k", "2"},
        ReadCase{"line without equals sign", "[S]\nk\nk=3\n", "S", "k", "3"},
        ReadCase{"CR LF", "[S]\r\nk=v\r\n", "S", "k", "v"},
        ReadCase{"no last line end", "[S]\nk=v", "S", "k", "v"},
        ReadCase{"8-bit bytes, no-break space kept", "[S\xe9]\nk=\xa0\xe9\x80\xff\xa0\n", "S\xe9",
                 "k", "\xa0\xe9\x80\xff\xa0"},
        ReadCase{"zero byte", std::string("[S]\nk=a\0b\n", 10), "S", "k", std::string("a\0b", 3)},
        ReadCase{"long value cut", "[S]\nk=" + Long + "\n", "S", "k", Long.substr(0, 1023)},
        ReadCase{"long quoted value cut", "[S]\nk=\"" + Long + "\"\n", "S", "k",
                 Long.substr(0, 1023)},
        ReadCase{"1023 characters whole", "[S]\nk=" + Long.substr(0, 1023) + "\n", "S", "k",
                 Long.substr(0, 1023)}));

struct WriteCase {
    const char* what;
    std::string before;
    const char* key;
    const char* value;
    // The whole text, so a changed comment, blank or line end elsewhere fails the case too.
    std::string after;
};

void PrintTo(const WriteCase& c, std::ostream* out) {
    *out << c.what;
}

class IniWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(IniWrite, ChangesOnlyWhatItMust) {
    const WriteCase& c = GetParam();
    IniFile ini(c.before);
    ini.write("S", c.key, c.value);
    EXPECT_EQ(ini.text(), c.after) << c.what;
    // An absent key reads as nullopt, which equals no string, so the case that sets an empty value
    // also proves that the key is still there.
    EXPECT_EQ(ini.read("S", c.key), c.value) << c.what;
}

// A new key goes right after the section's last key, ahead of the blank line and comment that lead
// to the next section. A new section is set off by one blank line: "[T]\nb=2\n" gains one,
// "[T]\n\n" already has it, and an empty text gets none. A last line without an end is given one
// first, or the added text would run on from it.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniWrite,
    testing::Values(
        WriteCase{"new file", "", "k", "v", "[S]\nk=v\n"},
        WriteCase{"replaced in place", "; top\n[s]\n  K = old  \nz=1\n", "k", "new",
                  "; top\n[s]\n  K = new\nz=1\n"},
        WriteCase{"quoted value replaced", "[S]\nk='a b'\n", "k", "c", "[S]\nk=c\n"},
        WriteCase{"empty value replaced", "[S]\nk=\nz=1\n", "k", "v", "[S]\nk=v\nz=1\n"},
        WriteCase{"set to empty", "[S]\nk=v\n", "k", "", "[S]\nk=\n"},
        WriteCase{"key added after the section's last key", "[S]\na=1\n\n; about T\n[T]\nb=2\n",
                  "k", "v", "[S]\na=1\nk=v\n\n; about T\n[T]\nb=2\n"},
        WriteCase{"key added to a section with no keys", "[S]\n[T]\n", "k", "v", "[S]\nk=v\n[T]\n"},
        WriteCase{"key added to the first of two sections", "[S]\na=1\n[S]\nk=2\n", "k", "v",
                  "[S]\na=1\nk=v\n[S]\nk=2\n"},
        WriteCase{"section added at the end", "[T]\nb=2\n", "k", "v", "[T]\nb=2\n\n[S]\nk=v\n"},
        WriteCase{"after a blank last line", "[T]\n\n", "k", "v", "[T]\n\n[S]\nk=v\n"},
        WriteCase{"after a lone line end", "\n", "k", "v", "\n[S]\nk=v\n"},
        WriteCase{"section added after a last line without end", "[T]\nb=2", "k", "v",
                  "[T]\nb=2\n\n[S]\nk=v\n"},
        WriteCase{"key added after a last line without end", "[S]\na=1", "k", "v",
                  "[S]\na=1\nk=v\n"},
        WriteCase{"CR LF kept on replace", "[S]\r\nk=1\r\n", "k", "2", "[S]\r\nk=2\r\n"},
        WriteCase{"CR LF for added lines", "[T]\r\nb=2\r\n", "k", "v",
                  "[T]\r\nb=2\r\n\r\n[S]\r\nk=v\r\n"},
        WriteCase{"each line keeps its own end", "[S]\r\na=1\nb=2\r\n", "k", "v",
                  "[S]\r\na=1\nb=2\r\nk=v\r\n"},
        WriteCase{"8-bit bytes pass through", "[S]\nx=\xe9\n", "k", "\x80\xff\xa0z",
                  "[S]\nx=\xe9\nk=\x80\xff\xa0z\n"}));

TEST(IniFileIo, MissingFileIsEmpty) {
    TempDir dir;
    // A file that does not exist counts as empty settings and raises nothing, unlike the directory
    // read further down.
    EXPECT_EQ(ReadIniFile(dir.file("none.ini")).text(), "");
}

TEST(IniFileIo, WritesAndReadsBytes) {
    TempDir dir;
    const std::string path = dir.file("a.ini");
    const char bytes[] = "[S]\r\nk=\xe9\x00\xff\r\n;end";
    // The length comes from the array, less its closing zero: built from a bare pointer, the
    // string would stop at the zero byte inside the value.
    const std::string text(bytes, sizeof bytes - 1);
    WriteIniFile(path, IniFile(text));
    // Read without ReadIniFile, so that a change made in writing and undone in reading cannot go
    // unnoticed.
    EXPECT_EQ(ReadFileBytes(path), text);
    EXPECT_EQ(ReadIniFile(path).text(), text);
}

TEST(IniFileIo, UnreadableFileRaises) {
    TempDir dir;
    // A directory exists but cannot be read as a file, so it must not pass for empty settings.
    EXPECT_THROW(ReadIniFile(dir.path()), IoError);
}

TEST(IniFileIo, FailedWriteRaisesTheSystemText) {
    TempDir dir;
    try {
        WriteIniFile(dir.file("missing/a.ini"), IniFile("[S]\n"));
        FAIL() << "no error";
    } catch (const IoError& error) {
        // The message is the system's text for ENOENT alone, with no path added.
        EXPECT_STREQ(error.what(), "No such file or directory");
    }
}

// Only a regular file of a size a real one has is read: a device or a pipe
// could give bytes without end, and a huge file is no settings file.
TEST(IniFileIo, FilesThatAreNoIniFilesRaise) {
    TempDir dir;
    std::filesystem::create_symlink("/dev/zero", dir.file("zero"));
    // Nobody writes to this pipe, so a plain blocking open for reading would hang the test instead
    // of failing it.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0666), 0);
    WriteFileBytes(dir.file("huge"), "[S]\nk=v\n" + std::string(IniFile::MaxFileBytes, ';'));
    // The settings before the filler take 8 bytes, so this file is exactly MaxFileBytes long and
    // still accepted, while "huge" is 8 bytes over. The filler is one long comment line.
    WriteFileBytes(dir.file("largest"), "[S]\nk=v\n" + std::string(IniFile::MaxFileBytes - 8, ';'));
    for (const char* name : {"zero", "fifo", "huge"})
        EXPECT_THROW(ReadIniFile(dir.file(name)), IoError) << name;
    EXPECT_EQ(ReadIniFile(dir.file("largest")).read("S", "k"), "v");
}

// A value with a line break would start lines of its own: other keys and
// sections. It is not written, and the text stays as it was.
TEST(IniFile, ValueWithALineBreakIsNotWritten) {
    for (const char* value : {"a\nb", "a\r", "\r\n[Other]\nk=1"}) {
        // With the empty text, a section header added before the value is checked would show; with
        // the other, a lost or changed old value would.
        for (const char* before : {"", "[S]\nk=old\n"}) {
            IniFile ini(before);
            EXPECT_FALSE(ini.write("S", "k", value)) << value;
            EXPECT_EQ(ini.text(), before) << value;
        }
    }
    IniFile ini;
    // An ordinary value gives true, so the false above does tell a refusal apart.
    EXPECT_TRUE(ini.write("S", "k", "v"));
}

} // namespace
