// How long the relay takes to play a full 80 x 50 picture into a channel of
// a local ngircd, with DELAY 0 and 1000, paced and not; or how closely the
// gaps between its lines keep a DELAY. Run inside a session bus:
//   dbus-run-session -- build/bench/relay_pace_benchmark [paced|no-throttle|pacing DELAY]

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include <QCoreApplication>

#include "picture/Picture.h"
#include "relay/harness/ClientPlay.h"
#include "relay/harness/IrcServer.h"
#include "relay/harness/IrcTestClient.h"
#include "relay/harness/RelayProcess.h"
#include "support/TempDir.h"
#include "textfile/ColorTextWriter.h"

using namespace vellaro;
using namespace vellaro::test;
using namespace Qt::StringLiterals;

namespace {

// Every cell in colours of its own: the longest lines the editor writes.
std::string densePicture() {
    ClearPicture();
    for (int row = 0; row < PictureRows; ++row)
        for (int col = 0; col < PictureCols; ++col) {
            const int fore = (col + row) % 16;
            SetCell(col, row, std::uint8_t(fore), std::uint8_t((fore + 1 + col % 7) % 16), 'x');
        }
    return EncodePictureText(Picture, TCellRect{0, 0, PictureCols - 1, PictureRows - 1});
}

// One play into a channel of a local ngircd.
struct PlayRun {
    const char* name;
    const std::string& picture;
    const char* delay;
    bool throttle;           // the relay's own flood limits
    bool serverPaces = true; // off: the server holds back no line sent fast
    qsizetype expected = 0;  // the messages to wait for; 0: until 10 s bring none
};

struct PlayResult {
    QList<IrcTestClient::Message> messages; // from the relay, timed on arrival
    qint64 start = 0;                       // when the play was poked
    bool dropped = false;                   // the server dropped the relay
};

// Plays run's picture; nothing when the play did not come about (said on stdout).
std::optional<PlayResult> play(const PlayRun& run) {
    TempDir dir;
    const std::string path = dir.file("~vellro.tmp");
    WriteFileBytes(path, run.picture);
    IrcServer::Options options;
    options.penalties = run.serverPaces;
    IrcServer server(options);
    IrcTestClient listener;
    if (!server.start() || !listener.join(server.port(), "watcher", "#art")) {
        std::printf("%s: the server did not start\n", run.name);
        return std::nullopt;
    }
    const QString service = u"vtPace"_s;
    QStringList arguments{u"--server"_s,  u"127.0.0.1:%1"_s.arg(server.port()),
                          u"--nick"_s,    u"painter"_s,
                          u"--channel"_s, u"#art"_s,
                          u"--service"_s, service};
    if (!run.throttle)
        arguments << u"--no-throttle"_s;
    RelayProcess relay(arguments);
    if (!relay.waitForOutput("joined #art", 10000))
        return std::nullopt;
    // As after a while of editing: the allowance used while joining is back.
    if (run.throttle)
        listener.waitFor([] { return false; }, 6000);

    PlayResult result;
    result.start = IrcTestClient::now();
    if (!PokeRelay(service, "/play " + path + " " + run.delay)) {
        std::printf("%s: refused\n", run.name);
        return std::nullopt;
    }
    // Read as they come, so that each message is timed on arrival.
    listener.waitFor([&] { return relay.output().contains("finished"); }, 300000);
    const auto received = [&] { return listener.messagesFrom("painter").size(); };
    if (run.expected > 0) {
        listener.waitFor([&] { return received() >= run.expected; }, 10000);
    } else {
        listener.waitUntilQuiet("painter", 10000);
    }
    result.dropped = relay.output().contains("connection lost");
    result.messages = listener.messagesFrom("painter");
    return result;
}

void measure(const char* name, const std::string& picture, const char* delay, bool throttle) {
    const auto result = play({name, picture, delay, throttle});
    if (!result)
        return;
    const auto& got = result->messages;
    std::size_t bytes = 0;
    for (const auto& message : got)
        bytes += std::size_t(message.line.size()) + 2;
    std::printf("%-8s DELAY %-4s %-11s %3lld messages, %6zu bytes relayed, %6.1f s%s\n", name,
                delay, throttle ? "paced" : "no-throttle", static_cast<long long>(got.size()),
                bytes, got.isEmpty() ? 0.0 : double(got.back().at - result->start) / 1000.0,
                result->dropped ? ", the server dropped the relay" : "");
    std::fflush(stdout);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The gaps between the lines of a 50-line play without flood limits, the
// relay's or the server's, as the listener saw them, beside the delay asked
// for: prints the median gap and the median of each gap's distance from the
// delay. False when the play did not arrive whole.
bool measurePacing(const std::string& picture, const char* delay) {
    const auto result = play({"pacing", picture, delay, false, false, PictureRows});
    if (!result || result->messages.size() != PictureRows || result->dropped) {
        std::printf("pacing: the play did not arrive whole\n");
        return false;
    }
    const auto& got = result->messages;
    const double wanted = std::atof(delay);
    std::vector<double> gaps, errors;
    for (qsizetype i = 1; i < got.size(); ++i) {
        gaps.push_back(double(got.at(i).atMicros - got.at(i - 1).atMicros) / 1000);
        errors.push_back(std::abs(gaps.back() - wanted));
    }
    std::printf("pacing: %zu gaps, median gap %.3f ms, median error %.3f ms\n", gaps.size(),
                median(gaps), median(errors));
    return true;
}

} // namespace

// With an argument "paced" or "no-throttle", only those runs; with "pacing
// DELAY", the line gaps of one play without flood limits.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::string only = argc > 1 ? argv[1] : "";
    const std::string typical = TypicalPictureText();
    if (only == "pacing")
        return argc > 2 && measurePacing(typical, argv[2]) ? 0 : 1;
    const std::string dense = densePicture();
    std::printf("typical picture: %zu bytes, dense picture: %zu bytes, 50 lines each\n",
                typical.size(), dense.size());
    if (only != "no-throttle")
        for (const char* delay : {"0", "1000"}) {
            measure("typical", typical, delay, true);
            measure("dense", dense, delay, true);
        }
    if (only != "paced") {
        measure("typical", typical, "0", false);
        measure("dense", dense, "0", false);
    }
    return 0;
}
