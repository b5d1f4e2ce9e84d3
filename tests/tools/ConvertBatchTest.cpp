/*
 * Runs the convert program on several inputs with --output-dir and checks its exit status, its
 * messages and the files it leaves. Batch outputs are compared with those of single runs. Failures
 * come in two kinds: an input that fails on its own gives exit 1 while the others are converted,
 * and a set of inputs that clash is refused with exit 2 before anything is written. The last test
 * runs the program on a terminal to see its progress line.
 */
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "RunConvert.h"
#include "support/TempDir.h"

using namespace vellaro::test;

namespace {

// A directory of inputs: colour text, ANSI art (read both ways) and a blank one.
struct Inputs {
    TempDir dir;
    Inputs() {
        // The literal is split after the escape, which would otherwise take in the 4 as another
        // hex digit.
        WriteFileBytes(dir.file("a.txt"), "\x03"
                                          "4,2red\r\nx");
        WriteFileBytes(dir.file("b.ans"), "\x1b[1;32m\xdb\xb1 ok");
        // Three spaces leave nothing to draw, so this input fails as a PNG yet converts as text.
        // It has no extension, so its output name is formed by adding one: c.png.
        WriteFileBytes(dir.file("c"), "   ");
        ::mkdir(dir.file("out").c_str(), 0755);
    }
    // Starts with a space so that calls can be strung together after other arguments.
    std::string in(const char* name) const { return " " + dir.file(name); }
};

// Each output holds the bytes a single run writes, whatever the options.
TEST(ConvertBatch, SameBytesAsSingleRuns) {
    Inputs inputs;
    // Single runs write to a directory of their own, so the listing at the end shows what the
    // batch runs alone left.
    const TempDir single;
    struct Case {
        std::string options; // of both runs
        // Given to the batch only; a single run is handed an output name that already ends in the
        // wanted extension. Left empty, the batch writes .txt.
        std::string format;  // of the batch
        const char* extension;
    };
    const Case cases[] = {
        {"", "", ".txt"},
        {"--area full --encoding utf-8 ", "--format text ", ".txt"},
        {"", "--format png ", ".png"},
        {"--import auto ", "--format png ", ".png"},
        {"--import auto --offset 1,0 ", "", ".txt"},
    };
    // Several cases write the same names, such as a.txt, so each output has to be compared before
    // the next case replaces it.
    for (const Case& c : cases) {
        const Result batch =
            convert(c.options + c.format + "--output-dir " + inputs.dir.file("out") +
                    inputs.in("a.txt") + inputs.in("b.ans"));
        ASSERT_EQ(batch.status, 0) << c.options << batch.output;
        for (const char* stem : {"a", "b"}) {
            const std::string& options = c.options;
            // The batch output keeps the stem and swaps the extension: a.txt and b.ans become
            // a.png and b.png under --format png.
            const std::string input =
                inputs.dir.file(stem + std::string(*stem == 'a' ? ".txt" : ".ans"));
            const std::string expected = single.file(stem + std::string(c.extension));
            ASSERT_EQ(convert(options + input + " " + expected).status, 0) << c.options;
            EXPECT_EQ(ReadFileBytes(inputs.dir.file("out/") + stem + c.extension),
                      ReadFileBytes(expected))
                << c.options << stem;
        }
    }
    // Nothing but the outputs is left, no hidden file among them.
    EXPECT_EQ(EntriesOf(inputs.dir.file("out")),
              (std::vector<std::string>{"a.png", "a.txt", "b.png", "b.txt"}));
}

// A failed input is reported by its name, the others are still converted,
// and the run exits 1.
TEST(ConvertBatch, FailuresPerInput) {
    Inputs inputs;
    const std::string out = inputs.dir.file("out");
    // The good b.ans comes after both failing inputs, so its output proves that the run went on
    // past them.
    const Result run = convert("--format png --output-dir " + out + inputs.in("a.txt") +
                               inputs.in("missing.txt") + inputs.in("c") + inputs.in("b.ans"));
    EXPECT_EQ(run.status, 1);
    // Messages follow the order of the inputs. The unreadable file is reported under its input
    // path, the blank one under the output that could not be drawn.
    EXPECT_EQ(run.output, "vellaro-convert: " + inputs.dir.file("missing.txt") +
                              ": No such file or directory\n"
                              "vellaro-convert: " +
                              out +
                              "/c.png: nothing to draw (blank "
                              "picture); use --area full to draw all cells\n");
    EXPECT_EQ(EntriesOf(out), (std::vector<std::string>{"a.png", "b.png"}));

    // A missing output directory is not created; it is reported once and nothing is converted.
    const Result noDirectory =
        convert("--output-dir " + inputs.dir.file("absent") + inputs.in("a.txt"));
    EXPECT_EQ(noDirectory.status, 1);
    EXPECT_EQ(noDirectory.output,
              "vellaro-convert: " + inputs.dir.file("absent") + ": No such file or directory\n");
}

// Inputs that cannot all be written are refused before anything is: exit 2,
// the output directory as it was.
TEST(ConvertBatch, RefusedBeforeWriting) {
    Inputs inputs;
    const std::string out = inputs.dir.file("out");
    ::mkdir(inputs.dir.file("other").c_str(), 0755);
    // Shares the stem a with a.txt, so both would end up as a.txt in the output directory.
    WriteFileBytes(inputs.dir.file("other/a.ans"), "x");
    WriteFileBytes(out + "/q.ans", "x");
    // The output name b.txt leads back to the input b.ans. The two paths look unrelated, so the
    // clash shows only when the link is followed.
    ASSERT_EQ(::symlink(inputs.dir.file("b.ans").c_str(), (out + "/b.txt").c_str()), 0);
    struct Case {
        std::string arguments;
        // Empty means that the run must succeed; otherwise it must exit 2 with exactly this text.
        std::string output;
    };
    // The last case reaches its inputs through .. and gives the directory a trailing slash. Both
    // inputs lie outside the output directory, so the run is allowed, and the blank c is no
    // failure as text.
    const Case cases[] = {
        {"--output-dir " + out + inputs.in("a.txt") + inputs.in("other/a.ans"),
         "vellaro-convert: " + inputs.dir.file("other/a.ans") + ": would be written to " + out +
             "/a.txt, as " + inputs.dir.file("a.txt") +
             " is; convert them into different directories\n"},
        {"--output-dir " + out + inputs.in("a.txt") + " -",
         "vellaro-convert: -: standard input cannot be an input of --output-dir\n"},
        {"--output-dir " + out + " " + out + "/",
         "vellaro-convert: " + out + "/: names no file to convert\n"},
        {"--output-dir " + out + " " + out + "/q.ans --format text",
         ""}, // q.ans -> q.txt: a new file, allowed
        {"--output-dir " + out + inputs.in("b.ans"), "vellaro-convert: " + out +
                                                         "/b.txt: would overwrite the input " +
                                                         inputs.dir.file("b.ans") + "\n"},
        {"--output-dir " + out + "/ " + inputs.dir.file("out/../a.txt") + " --format text " + out +
             "/../out/../c",
         ""},
    };
    for (const Case& c : cases) {
        const Result run = convert(c.arguments);
        if (c.output.empty()) {
            EXPECT_EQ(run.status, 0) << c.arguments << run.output;
            continue;
        }
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_EQ(run.output, c.output) << c.arguments;
    }
    // The refused run must not have written through the link.
    EXPECT_EQ(ReadFileBytes(inputs.dir.file("b.ans")), "\x1b[1;32m\xdb\xb1 ok");
    // The same file under its own name and through the directory.
    WriteFileBytes(inputs.dir.file("in.txt"), "x");
    // With the inputs' own directory as the output directory, in.txt would be written to in.txt,
    // over itself.
    const Result self = convert("--output-dir " + inputs.dir.path() + inputs.in("in.txt"));
    EXPECT_EQ(self.status, 2);
    EXPECT_EQ(ReadFileBytes(inputs.dir.file("in.txt")), "x");
}

// On a terminal, a progress line that the run clears at its end.
TEST(ConvertBatch, ProgressLineOnATerminal) {
    Inputs inputs;
    const std::string log = inputs.dir.file("typescript");
    // script gives the program a terminal and records what it prints in the log; its -e option
    // passes on the program's exit status, which the 0 below checks.
    ASSERT_EQ(shell("script -qec \"$CONVERT --output-dir " + inputs.dir.file("out") +
                    inputs.in("a.txt") + inputs.in("b.ans") + "\" " + log + " >/dev/null"),
              0);
    const std::string shown = ReadFileBytes(log);
    EXPECT_NE(shown.find("vellaro-convert: 1/2 " + inputs.dir.file("a.txt")), std::string::npos);
    // The carriage return goes back to the start of the line and ESC [K erases it, so the last
    // count does not stay on the screen.
    EXPECT_NE(shown.find("vellaro-convert: 2/2 " + inputs.dir.file("b.ans") + "\r\x1b[K"),
              std::string::npos);
    // Not on a pipe.
    const Result piped =
        convert("--output-dir " + inputs.dir.file("out") + inputs.in("a.txt") + inputs.in("b.ans"));
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.output, "");
}

} // namespace
