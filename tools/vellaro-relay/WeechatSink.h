#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "ClientSink.h"
#include "platform/FileDescriptor.h"
#include "relay/WeechatFifo.h"

namespace vellaro {

// Plays through WeeChat's FIFO into one of its buffers. Each poke opens the
// FIFO afresh and asks WeeChat whether it is in the buffer's channel; the
// texts of the play then go through the FIFO opened for it.
class WeechatSink : public ClientSink {
    Q_OBJECT
public:
    // buffer: "irc.NETWORK.#CHANNEL"; fifo: WeeChat's FIFO, or empty to find
    // it where WeeChat puts it by default, again whenever it has gone;
    // sourceBytes: the length assumed for the user's "nick!user@host".
    WeechatSink(std::string buffer, std::string fifo, std::size_t sourceBytes);
    WeechatSink(const WeechatSink&) = delete;
    WeechatSink& operator=(const WeechatSink&) = delete;
    // Removes the directory of WeeChat's answers.
    ~WeechatSink() override;

    // Finds the FIFO when none was given and makes the directory where
    // WeeChat answers; a refusal when not exactly one FIFO is found or the
    // directory cannot be made.
    std::optional<ClientRefusal> prepare();

    // The FIFO played to, once found.
    const std::string& fifo() const { return fifo_; }

private:
    std::optional<ClientRefusal> check() override;
    std::optional<ClientRefusal> say(const std::string& text) override;
    std::optional<ClientRefusal> find();
    std::optional<ClientRefusal> open();
    // Writes lines, waiting up to wait while the pipe is full.
    std::optional<ClientRefusal> write(const std::string& lines, std::chrono::milliseconds wait);

    std::string buffer_;
    std::string fifo_;
    bool finding_; // no --fifo: found, and found again when it goes
    FileDescriptor out_{-1};
    std::string answers_; // a private directory for WeeChat's answer files
    int checks_ = 0;
};

} // namespace vellaro
