// vellaro-relay: an IRC client that plays the editor's pictures into a channel.

#include "QuitOnSignal.h"
#include "Relay.h"
#include "RelayOptions.h"
#include "Version.h"

#include <QCoreApplication>
#include <QSslCertificate>
#include <QSslSocket>

#include <cstdio>
#include <iostream>

using namespace vellaro;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::string error;
    const auto options =
        ParseRelayArguments(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "vellaro-relay: " << error << "\n\n" << RelayUsage;
        return 2;
    }
    if (options->help) {
        std::cout << RelayUsage;
        return 0;
    }
    if (options->version) {
        std::cout << "vellaro-relay " VELLARO_VERSION "\n";
        return 0;
    }

    // Taken from the environment so that no other user can read it from the
    // command line; never printed.
    const QByteArray password = qgetenv("VELLARO_IRC_PASSWORD");
    if (password.contains('\r') || password.contains('\n') || password.contains('\0')) {
        std::cerr << "vellaro-relay: VELLARO_IRC_PASSWORD holds a line break\n";
        return 2;
    }

    QList<QSslCertificate> authorities;
    if (options->tls && !QSslSocket::supportsSsl()) {
        std::cerr << "vellaro-relay: TLS is not available: "
                  << QSslSocket::sslLibraryVersionString().toStdString() << '\n';
        return 1;
    }
    if (!options->caFile.empty()) {
        authorities = QSslCertificate::fromPath(QString::fromStdString(options->caFile), QSsl::Pem,
                                                QSslCertificate::PatternSyntax::FixedString);
        if (authorities.isEmpty()) {
            std::cerr << "vellaro-relay: " << options->caFile << ": no PEM certificate in it\n";
            return 2;
        }
    }

    Relay relay(*options, password, authorities);
    QObject::connect(&relay, &Relay::fatal, &app, [](const QString& reason) {
        std::fprintf(stderr, "vellaro-relay: %s\n", reason.toLocal8Bit().constData());
        QCoreApplication::exit(1);
    });
    QString startError;
    if (!relay.start(startError)) {
        std::fprintf(stderr, "vellaro-relay: %s\n", startError.toLocal8Bit().constData());
        return 1;
    }
    QuitOnTerminationSignals(app);
    return app.exec();
}
