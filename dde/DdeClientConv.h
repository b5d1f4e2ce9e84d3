#pragma once

#include <cstdint>
#include <string>

#include "dde/DdeContract.h"

namespace vellaro {

// Why the last openLink or pokeData of a conversation returned false.
struct DdeFailure {
    enum class Cause {
        None,     // it succeeded
        NoLink,   // pokeData without an open link
        BadName,  // the service name cannot form a bus name
        NoBus,    // there is no session bus
        NoServer, // no program serves the service
        Refused,  // the server refused; reason holds its words
        NoAnswer, // no answer within the time-out
    };
    Cause cause = Cause::None;
    // For Refused: the server's own text, as it sent it (UTF-8, unchecked).
    std::string reason;
};

// The client end of a DDE conversation, in manual connect mode: setting the
// link only records the service and topic, and opening it makes the
// conversation. It talks to the server of the service over the D-Bus session
// bus (see DdeContract.h). Every call returns within the time-out; nothing is
// left pending on the bus after it returns. Names and text are bytes in the
// Windows ANSI code page, as DDE string handles are.
class DdeClientConv {
public:
    DdeClientConv() = default;
    DdeClientConv(const DdeClientConv&) = delete;
    DdeClientConv& operator=(const DdeClientConv&) = delete;
    // Closes the link if it is open.
    ~DdeClientConv();

    // Closes any open link and records service and topic for openLink.
    void setLink(const std::string& service, const std::string& topic);

    // Makes the conversation with the recorded service on the recorded topic.
    // False when there is none: a service name that cannot form a bus name, no
    // session bus, no program serving the service, a topic it does not offer,
    // or no answer within the time-out. True at once when already open.
    bool openLink();

    // Pokes text to item as CF_TEXT data (the text and a terminating zero
    // byte) and waits for the answer. True only when the server acknowledged
    // it; false without an open link, on a refusal or with no answer within
    // the time-out.
    bool pokeData(const std::string& item, const std::string& text);

    // Ends the conversation without waiting for the server; harmless when no
    // link is open.
    void closeLink();

    // Why the last openLink or pokeData failed; Cause::None after a success.
    const DdeFailure& failure() const { return failure_; }

    bool isOpen() const { return conversation_ != 0; }
    const std::string& ddeService() const { return service_; }
    const std::string& ddeTopic() const { return topic_; }

    // How long pokeData waits for an answer, in milliseconds.
    int timeout() const { return timeoutMs_; }
    void setTimeout(int milliseconds) { timeoutMs_ = milliseconds; }
    // How long openLink waits for an answer, in milliseconds.
    int connectTimeout() const { return connectTimeoutMs_; }
    void setConnectTimeout(int milliseconds) { connectTimeoutMs_ = milliseconds; }

private:
    std::string service_;
    std::string topic_;
    std::string peer_;               // the unique bus name of the server that answered
    std::uint32_t conversation_ = 0; // 0 while no link is open
    int timeoutMs_ = dde::DefaultTimeoutMs;
    int connectTimeoutMs_ = dde::ConnectTimeoutMs;
    DdeFailure failure_;
};

} // namespace vellaro
