// What explicit colours cost on the wire: the bytes of text a picture's line
// takes in the short form the relay writes, beside every number in two
// digits, the form it wrote before.

#include <functional>
#include <string>
#include <vector>

#include "BenchPictures.h"
#include "PairedCase.h"
#include "Suites.h"
#include "relay/IrcFormatting.h"
#include "relay/IrcMessage.h"
#include "relay/PlayFile.h"
#include "textfile/ColorTextWriter.h"

namespace vellaro::bench {

namespace {

// The cells of a play file's line as the explicit form states them: the
// editor's colours, black on white where the line gives none.
std::vector<IrcCell> explicitCells(const std::string& line) {
    std::vector<IrcCell> cells = DecodeIrcText(line);
    for (IrcCell& cell : cells) {
        cell.style.fore = cell.style.fore == IrcStyle::Default ? 1 : cell.style.fore & 15;
        cell.style.back = cell.style.back == IrcStyle::Default ? 0 : cell.style.back & 15;
    }
    return cells;
}

// The bytes of text for each line of file, on average, through encode.
double bytesPerLine(const std::string& file,
                    const std::function<std::vector<std::string>(const std::vector<IrcCell>&,
                                                                 std::size_t)>& encode) {
    const std::size_t budget = PrivmsgTextBudget("vellaro!~vellaro@127.0.0.1", "#ircart");
    const std::vector<std::string> lines = SplitPlayLines(file);
    std::size_t bytes = 0;
    for (const std::string& line : lines)
        for (const std::string& text : encode(explicitCells(line), budget))
            bytes += text.size();
    return double(bytes) / double(lines.size());
}

void addRow(const char* name, void (*fill)(TCellPicture&)) {
    PairedCase pair;
    pair.name = name;
    pair.baselineName = "every number in two digits, as before";
    pair.measure = Measure::BytesPerLine;
    pair.counter = "short";
    pair.baselineCounter = "two digits";
    AddCounterPair(
        pair,
        [fill](benchmark::State& state) {
            TCellPicture picture;
            fill(picture);
            const std::string file = EncodePictureText(picture, WholePicture);
            for (auto _ : state) {
                state.counters["short"] = bytesPerLine(file, EncodeExplicitCells);
                state.counters["two digits"] = bytesPerLine(file, EncodeIrcCells);
            }
        },
        [](benchmark::internal::Benchmark* bench) {
            bench->Iterations(1)->Unit(benchmark::kMicrosecond);
        });
}

} // namespace

void RegisterRelayBytesBenchmarks() {
    addRow("relay, explicit colours, bytes of text a line of a drawing (runs of 8 cells)",
           FillColourRuns);
    addRow("relay, explicit colours, bytes of text a line of dense colours", FillDenseColours);
}

} // namespace vellaro::bench
