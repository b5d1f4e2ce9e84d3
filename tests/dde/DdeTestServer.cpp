// A DDE server in a process of its own, for the client tests:
//   dde_test_server SERVICE TOPIC ack|refuse
// prints "ready" once it serves, then one line for each poke it receives:
// "poke TOPIC ITEM-HEX FORMAT DATA-HEX".

#include "dde/DdeServer.h"

#include <QCoreApplication>

#include <cstdio>

using namespace vellaro;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const bool acknowledge = QByteArray(argv[3]) == "ack";
    DdeServer server({QString::fromUtf8(argv[2])},
                     [&](const DdePoke& poke) -> std::optional<QString> {
                         std::printf("poke %s %s %u %s\n", poke.topic.toUtf8().constData(),
                                     poke.item.toUtf8().toHex().constData(), unsigned(poke.format),
                                     poke.data.toHex().constData());
                         std::fflush(stdout);
                         if (acknowledge)
                             return std::nullopt;
                         return QStringLiteral("refused by the test server");
                     });
    if (const auto error = server.start(argv[1])) {
        std::printf("failed %s\n", error->toUtf8().constData());
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
