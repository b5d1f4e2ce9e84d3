#include <string>
#include <string_view>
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

constexpr std::string_view Channel = "#ircart";

// What the relay sends for a play file: its lines, each fitted into messages
// the server can pass on, each framed as a PRIVMSG line.
std::vector<std::string> relayLines(const std::string& file, std::size_t budget) {
    std::vector<std::string> out;
    for (const std::string& line : SplitPlayLines(file))
        for (const std::string& text : FitIrcLine(line, budget, ColourForm::Explicit))
            out.push_back(PrivmsgLine(Channel, text));
    return out;
}

// The floor: the same file cut at its line feeds and each line framed whole,
// with neither re-encoding nor splitting.
std::vector<std::string> framedWhole(const std::string& file) {
    std::vector<std::string> out;
    std::string_view rest = file;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::string framed = "PRIVMSG ";
        framed += Channel;
        framed += " :";
        framed += line;
        framed += "\r\n";
        out.push_back(std::move(framed));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return out;
}

} // namespace

void RegisterRelayBenchmarks() {
    PairedCase pair;
    pair.name = "relay, framing and splitting a full picture of dense colours";
    pair.baselineName = "framing each line whole";
    const auto file = [] {
        TCellPicture picture;
        FillDenseColours(picture);
        return EncodePictureText(picture, WholePicture);
    };
    AddPairedCase(
        pair,
        [file](benchmark::State& state) {
            const std::string text = file();
            const std::size_t budget = PrivmsgTextBudget("vellaro!~vellaro@127.0.0.1", Channel);
            for (auto _ : state)
                benchmark::DoNotOptimize(relayLines(text, budget));
        },
        [file](benchmark::State& state) {
            const std::string text = file();
            for (auto _ : state)
                benchmark::DoNotOptimize(framedWhole(text));
        },
        [](benchmark::internal::Benchmark* bench) { bench->Unit(benchmark::kMicrosecond); });
}

} // namespace vellaro::bench
