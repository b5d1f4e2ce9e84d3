// vellaro-relay: plays the editor's pictures into a channel, through an IRC
// connection of its own or through the IRC client the user runs.

#include <iostream>

#include <QCoreApplication>
#include <QSslCertificate>
#include <QSslSocket>

#include "ClientSink.h"
#include "IrcConnection.h"
#include "Relay.h"
#include "RelayControl.h"
#include "RelayLog.h"
#include "TerminationSignals.h"
#include "Version.h"
#include "dde/DdeBusName.h"
#include "dde/QtMessages.h"
#include "platform/FileSizeSignal.h"
#include "platform/ShownText.h"
#include "relay/EnvironmentSecret.h"
#include "relay/PasswordFile.h"
#include "relay/RelayConfig.h"
#include "relay/RelayOptions.h"

using namespace vellaro;

namespace {

// Where the service that counts was given: the origin of the last --service.
std::string serviceOrigin(const std::vector<RelayArgument>& arguments) {
    for (auto arg = arguments.rbegin(); arg != arguments.rend(); ++arg)
        if (arg->text == "--service" || arg->text.starts_with("--service="))
            return arg->origin;
    return {};
}

// Plays through sink until the relay ends; the program's exit status.
int play(QCoreApplication& app, const RelayOptions& options, PlaySink& sink) {
    Relay relay(options, sink);
    QObject::connect(&sink, &PlaySink::fatal, &app, [](const std::string& reason) {
        Say(reason);
        QCoreApplication::exit(1);
    });
    QObject::connect(&relay, &Relay::finished, &app, &QCoreApplication::quit);
    if (const auto refusal = relay.start()) {
        Say(refusal->reason);
        return 1;
    }
    OnTerminationSignals(app, [&relay](const char* name) { relay.stop(name); });
    return app.exec();
}

} // namespace

int main(int argc, char** argv) {
    ShowQtMessagesEscaped("vellaro-relay");
    IgnoreFileSizeSignal();
    // Taken from the environment so that no other user can read it from the
    // command line, and taken out of it at once; never printed.
    std::string password = TakeEnvironmentSecret("VELLARO_IRC_PASSWORD");

    QCoreApplication app(argc, argv);
    const auto arguments = ExpandRelayConfigs(std::vector<std::string>(argv + 1, argv + argc));
    if (const auto* refusal = std::get_if<Refusal>(&arguments))
        return RefuseArguments(refusal->reason);
    const auto& given = std::get<std::vector<RelayArgument>>(arguments);
    const auto parsed = ParseRelayArguments(given);
    if (const auto* refusal = std::get_if<Refusal>(&parsed))
        return RefuseArguments(refusal->reason);
    const RelayOptions& options = std::get<RelayOptions>(parsed);
    if (options.help) {
        std::cout << RelayUsage;
        return 0;
    }
    if (options.version) {
        std::cout << "vellaro-relay " VELLARO_VERSION "\n";
        return 0;
    }
    // A wrong name is a wrong argument, not a failure that starting again
    // might mend.
    if (!DdeBusName(options.service)) {
        const std::string origin = serviceOrigin(given);
        return RefuseArguments((origin.empty() ? std::string() : origin + ": ") + "--service " +
                               ShownText(options.service) + " cannot be a DDE service name");
    }
    if (options.stop) {
        const auto stopped = AskRelayToStop(options.service);
        if (const auto* refusal = std::get_if<Refusal>(&stopped)) {
            Say(refusal->reason);
            return 1;
        }
        std::cout << std::get<std::string>(stopped) << '\n';
        return 0;
    }

    if (options.via != RelayVia::Irc) {
        if (!password.empty())
            return RefuseArguments("VELLARO_IRC_PASSWORD applies to --via irc only");
        auto sink = MakeClientSink(options);
        if (const auto* refusal = std::get_if<Refusal>(&sink)) {
            Say(refusal->reason);
            return 1;
        }
        return play(app, options, *std::get<std::unique_ptr<ClientSink>>(sink));
    }

    if (password.find_first_of("\r\n") != std::string::npos)
        return RefuseArguments("VELLARO_IRC_PASSWORD holds a line break");
    if (!options.passwordFile.empty()) {
        // Two sources would leave the user guessing which one was sent.
        if (!password.empty())
            return RefuseArguments(
                "both VELLARO_IRC_PASSWORD and --password-file give a password; give one");
        auto read = ReadPasswordFile(options.passwordFile);
        if (const auto* refusal = std::get_if<Refusal>(&read))
            return RefuseArguments(refusal->reason);
        password = std::move(std::get<std::string>(read));
    }

    QList<QSslCertificate> authorities;
    if (options.tls && !QSslSocket::supportsSsl()) {
        Say("TLS is not available: " + QSslSocket::sslLibraryVersionString().toStdString());
        return 1;
    }
    if (!options.caFile.empty()) {
        authorities = QSslCertificate::fromPath(QString::fromStdString(options.caFile), QSsl::Pem,
                                                QSslCertificate::PatternSyntax::FixedString);
        if (authorities.isEmpty())
            return RefuseArguments(options.caFile + ": no PEM certificate in it");
    }

    IrcConnection irc(options, password, authorities);
    return play(app, options, irc);
}
