// How long the relay takes to play a full 80 x 50 picture into a channel of
// a local ngircd, with DELAY 0 and 1000, paced and not. Run by hand inside a
// session bus:  dbus-run-session -- build/tests/relay/relay_pace_benchmark [paced|no-throttle]

#include "IrcServer.h"
#include "IrcTestClient.h"
#include "RelayProcess.h"

#include "dde/DdeClientConv.h"
#include "picture/Picture.h"
#include "support/TempDir.h"
#include "textfile/ColorTextWriter.h"

#include <QCoreApplication>

#include <cstdio>

using namespace vellaro;
using namespace vellaro::test;
using namespace Qt::StringLiterals;

namespace {

// Runs of eight cells in changing colours, as a drawing has them.
std::string typicalPicture() {
    ClearPicture();
    for (int row = 0; row < PictureRows; ++row)
        for (int col = 0; col < PictureCols; ++col) {
            const int run = col / 8 + row;
            SetCell(col, row, std::uint8_t(run % 16), std::uint8_t((run * 5 + 3) % 16),
                    std::uint8_t(col % 3 ? 'a' + col % 26 : ' '));
        }
    return EncodePictureText(Picture, TCellRect{0, 0, PictureCols - 1, PictureRows - 1});
}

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

void measure(const char* name, const std::string& picture, const char* delay, bool throttle) {
    TempDir dir;
    const std::string path = dir.file("~vellro.tmp");
    WriteFileBytes(path, picture);
    IrcServer server;
    IrcTestClient listener;
    if (!server.start() || !listener.join(server.port(), "watcher", "#art")) {
        std::printf("%s: the server did not start\n", name);
        return;
    }
    const QString service = u"vtPace"_s;
    QStringList arguments{u"--server"_s,  u"127.0.0.1:%1"_s.arg(server.port()),
                          u"--nick"_s,    u"painter"_s,
                          u"--channel"_s, u"#art"_s,
                          u"--service"_s, service};
    if (!throttle)
        arguments << u"--no-throttle"_s;
    RelayProcess relay(arguments);
    if (!relay.waitForOutput("joined #art", 10000))
        return;
    // As after a while of editing: the allowance used while joining is back.
    listener.waitFor([] { return false; }, 6000);

    DdeClientConv conv;
    conv.setLink(service.toStdString(), "command");
    const qint64 start = IrcTestClient::now();
    if (!conv.openLink() || !conv.pokeData(" ", "/play " + path + " " + delay)) {
        std::printf("%s: refused\n", name);
        return;
    }
    conv.closeLink();
    relay.waitForOutput("finished", 300000);
    // The server may hold back what came too fast: wait until 10 s bring nothing.
    qsizetype seen = -1;
    while (listener.messagesFrom("painter").size() != seen) {
        seen = listener.messagesFrom("painter").size();
        listener.waitFor([&] { return listener.messagesFrom("painter").size() != seen; }, 10000);
    }
    const auto got = listener.messagesFrom("painter");
    std::size_t bytes = 0;
    for (const auto& message : got)
        bytes += std::size_t(message.line.size()) + 2;
    std::printf("%-8s DELAY %-4s %-11s %3lld messages, %6zu bytes relayed, %6.1f s%s\n", name,
                delay, throttle ? "paced" : "no-throttle", static_cast<long long>(got.size()),
                bytes, got.isEmpty() ? 0.0 : double(got.back().at - start) / 1000.0,
                relay.output().contains("connection lost") ? ", the server dropped the relay" : "");
    std::fflush(stdout);
}

} // namespace

// With an argument "paced" or "no-throttle", only those runs.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::string only = argc > 1 ? argv[1] : "";
    const std::string typical = typicalPicture();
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
