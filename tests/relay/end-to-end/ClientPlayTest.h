#pragma once

#include <memory>
#include <string>

#include <QList>
#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>

#include "relay/harness/IrcServer.h"
#include "relay/harness/IrcTestClient.h"
#include "relay/harness/RelayProcess.h"
#include "support/TempDir.h"

namespace vellaro::test {

// What every client the relay plays through must do, tested against a real
// one that each derived test starts: a server with a listener in the
// channel, the client joined to it as the user, and a relay through it.
class ClientPlayTest : public QObject {
    Q_OBJECT
public:
    static const QByteArray Channel;
    static const QByteArray Nick;

protected:
    // A client started and joined, and what the relay needs to reach it.
    struct Client {
        virtual ~Client() = default;
        virtual bool running() = 0;
        QStringList arguments; // the relay's, but for --service
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    };

    // A client run by a harness H of this folder (WeechatClient, IrssiClient,
    // HexchatClient) as the user, for the channel.
    template <class H> struct ClientOf : Client {
        explicit ClientOf(quint16 port) : harness(port, Nick, Channel) {}
        bool running() override { return harness.running(); }
        H harness;
    };
    // Starts a client of harness H, with the relay's arguments that reach it;
    // null, having said why, when it does not start.
    template <class H> static std::unique_ptr<ClientOf<H>> startHarness(quint16 port) {
        auto client = std::make_unique<ClientOf<H>>(port);
        if (!client->harness.start()) {
            qWarning("%s", qPrintable(client->harness.error()));
            return nullptr;
        }
        client->arguments = client->harness.relayArguments();
        return client;
    }

    // Starts the client for a server on port; null, having said why, when it
    // does not start. It joins the channel afterwards.
    virtual std::unique_ptr<Client> startClient(quint16 port) = 0;
    // The most bytes of a text through this client: by default what the
    // longest address leaves.
    virtual std::size_t budget() const;
    // The texts in which the rows of CommandRows arrive, byte for byte: by
    // default the rows themselves.
    virtual QList<QByteArray> commandTexts() const;

    // Rows that a client could take for its commands, and two more.
    static const char* const CommandRows;

    struct Setup {
        IrcServer server;
        IrcTestClient listener;
        std::unique_ptr<Client> client;
        QString service = NextRelayService();
        std::unique_ptr<RelayProcess> relay;
    };
    // The server, listener, client and a relay with more arguments.
    bool setUp(Setup& s, const QStringList& more = {});
    // The harness of s's client, started by startHarness<H>.
    template <class H> static H& harnessOf(Setup& s) {
        return static_cast<ClientOf<H>&>(*s.client).harness;
    }
    // Another relay through the same client, with more arguments.
    std::unique_ptr<RelayProcess> anotherRelay(Setup& s, const QString& service,
                                               const QStringList& more);
    // ngircd holds back what a client sends for a while after it joined,
    // which would bunch the first lines of a play.
    static void settle(Setup& s);
    std::string writeFile(const char* name, const std::string& bytes);

private slots:
    void playsThePictureAsTheEditorShowsIt();
    void aRowOfCommandsArrivesAsText();
    void pacedByDelayAlone();
    void aStopDropsWhatTheClientWasNotHanded();

private:
    TempDir files_;
};

} // namespace vellaro::test
