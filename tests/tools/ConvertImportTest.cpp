/*
 * Runs vellaro-convert as a child process on small files and compares its exit status, its
 * messages and the exact bytes it writes. Each test makes its inputs in a TempDir of its own,
 * converts them through convert() or shell(), and reads the output file back. Colour codes are
 * split string literals, because a hex escape would otherwise swallow the digits or letters that
 * follow it.
 */
#include <gtest/gtest.h>
#include <string>

#include "RunConvert.h"
#include "support/TempDir.h"

using namespace vellaro::test;

namespace {

std::string sauceRecord() {
    std::string record(128, '\0');
    record.replace(0, 7, "SAUCE00");
    record[94] = 1;
    return record;
}

// What each kind of import writes, and the line on standard error that says
// what it approximated or cut (none when nothing was).
TEST(ConvertImport, KindsOutputsAndSummaries) {
    TempDir dir;
    // SGR 31 gives the A colours 05,01; the block 0xDB becomes a space in 05,05, so its background
    // fills the cell; after 1;44 the line character 0xC4 becomes a "-" in 04,02.
    WriteFileBytes(dir.file("x.ANS"), "\x1b[31mA\xdb\x1b[1;44m\xc4");
    WriteFileBytes(dir.file("s.txt"), "A\x1a" + sauceRecord());
    WriteFileBytes(dir.file("u.txt"), "\x03"
                                      "4\xc3\xa9\xe2\x96\x80");
    // Offsets count from 0: 1,1 skips column a/d and row abc, which leaves "ef".
    WriteFileBytes(dir.file("w.txt"), "abc\ndef");
    struct Case {
        std::string arguments;
        std::string text;
        std::string stderrText;
    };
    const std::string out = " " + dir.file("out");
    // clang-format off
    const Case cases[] = {
        {"--import auto " + dir.file("x.ANS") + out,
         "\x03" "05,01A\x03" "05,05 \x03" "04,02-\r\n",
         "vellaro-convert: " + dir.file("x.ANS") + ": 1 character shown by a stand-in; 1 block character shown as a plain cell\n"},
        {"--import auto " + dir.file("s.txt") + out, "\x03" "15,01A\r\n", ""},
        {"--import=auto " + dir.file("u.txt") + out, "\x03" "04\xe9\x03" "04,04 \r\n",
         "vellaro-convert: " + dir.file("u.txt") + ": 1 block character shown as a plain cell\n"},
        {"--import ansi " + dir.file("u.txt") + out, "\x03" "15,01*4+\xacG\xfb\xc7\r\n",
         "vellaro-convert: " + dir.file("u.txt") + ": 4 characters shown by a stand-in\n"},
        {"--import irc --offset 1,1 " + dir.file("w.txt") + out, "ef\r\n",
         "vellaro-convert: " + dir.file("w.txt") + ": picture 3 \u00d7 2 cut to columns 1\u20132, rows 1\u20131\n"},
        {"--import irc " + dir.file("w.txt") + out, "abc\r\ndef\r\n", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        const Result run = convert(c.arguments);
        EXPECT_EQ(run.status, 0) << c.arguments;
        // convert() merges both streams, so an empty expectation also means that nothing went to
        // standard output.
        EXPECT_EQ(run.output, c.stderrText) << c.arguments;
        EXPECT_EQ(ReadFileBytes(dir.file("out")), c.text) << c.arguments;
    }
}

// Standard input imports as IRC art unless it carries a SAUCE record.
TEST(ConvertImport, StandardInput) {
    TempDir dir;
    // The octal bytes are a UTF-8 full block. It becomes a space in 01,01, and the bare \x03 after
    // it ends the colours before the x.
    ASSERT_EQ(shell("printf '\\342\\226\\210x' | $CONVERT --import auto - " + dir.file("out")), 0);
    EXPECT_EQ(ReadFileBytes(dir.file("out")), "\x03"
                                              "01,01 \x03"
                                              "x\r\n");
}

// UTF-8 output holds the same cells: each byte as its character, the five
// undefined ones as U+FFFD; control bytes and codes stay as they are.
TEST(ConvertImport, Utf8Output) {
    TempDir dir;
    // 0x81 and 0x9D are undefined in windows-1252, while 0x80 is the euro sign there.
    WriteFileBytes(dir.file("in"), "\x03"
                                   "4\xe9\x80\x81\x9d"
                                   "A");
    for (const char* encoding : {"", "--encoding windows-1252 "}) {
        ASSERT_EQ(convert(std::string(encoding) + dir.file("in") + " " + dir.file("out")).status,
                  0);
        EXPECT_EQ(ReadFileBytes(dir.file("out")), "\x03"
                                                  "04\xe9\x80\x81\x9d"
                                                  "A\r\n")
            << encoding;
    }
    ASSERT_EQ(convert("--encoding utf-8 " + dir.file("in") + " " + dir.file("out")).status, 0);
    EXPECT_EQ(ReadFileBytes(dir.file("out")), "\x03"
                                              "04\xc3\xa9\xe2\x82\xac\xef\xbf\xbd\xef\xbf\xbd"
                                              "A\r\n");
}

} // namespace
