// A DDE server in a process of its own, for the client tests:
//   dde_test_server SERVICE TOPIC ack|refuse|slow [REFUSAL]
// prints "ready" once it serves, then one line for each poke it receives:
// "poke TOPIC ITEM-HEX FORMAT DATA-HEX". It refuses with REFUSAL when given;
// "slow" acknowledges each poke after two seconds.

#include <chrono>
#include <cstdio>
#include <thread>

#include <QCoreApplication>

#include "dde/DdeServer.h"

using namespace vellaro;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4 && argc != 5)
        return 2;
    const QByteArray mode = argv[3];
    const QString refusal =
        argc == 5 ? QString::fromUtf8(argv[4]) : QStringLiteral("refused by the test server");
    DdeServer server({QString::fromUtf8(argv[2])},
                     [&](const DdePoke& poke) -> std::optional<QString> {
                         std::printf("poke %s %s %u %s\n", poke.topic.toUtf8().constData(),
                                     poke.item.toUtf8().toHex().constData(), unsigned(poke.format),
                                     poke.data.toHex().constData());
                         std::fflush(stdout);
                         if (mode == "slow")
                             std::this_thread::sleep_for(std::chrono::seconds(2));
                         if (mode == "refuse")
                             return refusal;
                         return std::nullopt;
                     });
    if (const auto error = server.start(argv[1])) {
        std::printf("failed %s\n", error->toUtf8().constData());
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
