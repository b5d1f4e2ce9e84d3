#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>

#include <QDBusContext>
#include <QObject>
#include <QString>

#include "relay/Refusal.h"

namespace vellaro {

// The relay's own methods on the session bus, on an object of their own
// beside the DDE conversation that it serves under the same bus name: the
// way a user stops the plays of a running relay. Only the user's own
// programs reach the session bus.
namespace relaybus {
inline constexpr const char* ObjectPath = "/org/vellaro/relay";
inline constexpr const char* Interface = "org.vellaro.Relay";
// Stop() -> (s stopped): abandons the play under way and the plays queued;
// what was stopped, in words for the user.
inline constexpr const char* StopMethod = "Stop";
} // namespace relaybus

// The relay's object on the session bus; its slots are the methods above.
class RelayControl : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vellaro.Relay")
public:
    // onStop gets who asked, fit for the log, and answers what it stopped.
    using StopHandler = std::function<std::string(const std::string& who)>;

    explicit RelayControl(StopHandler onStop, QObject* parent = nullptr);
    ~RelayControl() override;

    // Puts the object on the session bus; the reason when it cannot.
    std::optional<std::string> start();
    // Takes it off again.
    void stop();

public slots:
    QString Stop();

private:
    // The caller of the method being answered: its bus name, process and
    // program.
    std::string caller() const;

    StopHandler onStop_;
    bool registered_ = false;
};

// Asks the relay serving the DDE service to stop its plays: what it stopped,
// or why it could not be asked ("no relay serves NAME" when none does).
std::variant<std::string, Refusal> AskRelayToStop(const std::string& service);

} // namespace vellaro
