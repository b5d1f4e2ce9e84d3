#pragma once

#include <chrono>
#include <optional>
#include <string>

#include <QDBusMessage>
#include <QString>
#include <QVariantList>

#include "ClientSink.h"

namespace vellaro {

// Plays through HexChat's remote control on the D-Bus session bus. Each poke
// looks for the channel's window in HexChat; each text is said there with
// HexChat's "say", as if typed. Never has the bus start HexChat. The calls of
// a check, or of a text, end within 3 seconds in all, and at once when a
// termination signal comes.
class HexchatSink : public ClientSink {
    Q_OBJECT
public:
    // network: HexChat's name of the network (or of its server), or empty
    // for any; sourceBytes: the length assumed for the user's "nick!user@host".
    HexchatSink(std::string network, std::string channel, std::size_t sourceBytes);

private:
    std::optional<ClientRefusal> check() override;
    std::optional<ClientRefusal> say(const std::string& text) override;
    std::optional<ClientRefusal> checkChannel();
    std::optional<ClientRefusal> sayInChannel(const std::string& text);
    std::optional<ClientRefusal> reach();
    std::optional<ClientRefusal> enterChannel();

    // The calls from now on end by a deadline of 3 s from now.
    void startCalls();
    // A call that owner answers by the deadline; an error reply otherwise.
    QDBusMessage call(const QString& owner, const QString& path, const char* interface,
                      const char* method, const QVariantList& arguments);

    Clock::time_point deadline_;
    bool stopping_ = false; // a termination signal ended a call
    std::string network_;
    std::size_t assumedBudget_; // for the address assumed, whatever HexChat's own limit
    QString owner_;             // the unique bus name of the HexChat we talk to
    QString path_;              // our object in it
};

} // namespace vellaro
