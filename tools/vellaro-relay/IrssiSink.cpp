#include "IrssiSink.h"

#include "relay/IrcMessage.h"
#include "relay/IrssiScript.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace vellaro {

namespace {

// irssi answers at once from its main loop; a busy one may take a moment.
constexpr int AnswerMs = 3000;
// An answer is one short line.
constexpr std::size_t MaxAnswer = 1024;

} // namespace

IrssiSink::IrssiSink(std::string socket, std::string network, std::string channel,
                     std::size_t sourceBytes)
    : ClientSink(channel, PrivmsgTextBudgetFor(sourceBytes, channel)), socket_(std::move(socket)),
      network_(std::move(network)) {}

std::optional<ClientRefusal> IrssiSink::check() {
    return ask(IrssiCheckRequest(network_, channel()));
}

std::optional<ClientRefusal> IrssiSink::say(const std::string& text) {
    return ask(IrssiSayRequest(network_, channel(), text));
}

std::optional<ClientRefusal> IrssiSink::connect() {
    connection_.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socket_.size() >= sizeof address.sun_path)
        return IrssiSocketRefusal(socket_, ENAMETOOLONG);
    std::memcpy(address.sun_path, socket_.c_str(), socket_.size() + 1);
    if (connection_.get() < 0 ||
        ::connect(connection_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) !=
            0) {
        const int error = errno;
        connection_.reset();
        return IrssiSocketRefusal(socket_, error);
    }
    return std::nullopt;
}

std::optional<ClientRefusal> IrssiSink::ask(const std::string& request) {
    // A connection for each request: the script drops one that stays idle,
    // as one does between the lines of a slow play.
    if (auto refusal = connect())
        return refusal;
    const auto fail = [this](ClientRefusal refusal) {
        connection_.reset();
        return std::optional<ClientRefusal>(std::move(refusal));
    };
    for (std::size_t sent = 0; sent < request.size();) {
        const ssize_t n =
            ::send(connection_.get(), request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(IrssiSocketRefusal(socket_, errno));
        sent += std::size_t(n);
    }

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(AnswerMs);
    std::string answer;
    for (;;) {
        const std::size_t end = answer.find('\n');
        if (end != std::string::npos) {
            connection_.reset();
            return IrssiAnswerRefusal(std::string_view(answer).substr(0, end));
        }
        if (answer.size() > MaxAnswer)
            return fail(IrssiAnswerRefusal(answer).value());
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return fail(IrssiSilentRefusal(socket_));
        pollfd ready{connection_.get(), POLLIN, 0};
        const int polled = ::poll(&ready, 1, int(left.count()));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled == 0)
            return fail(IrssiSilentRefusal(socket_));
        if (polled < 0)
            return fail(IrssiSocketRefusal(socket_, errno));
        char chunk[256];
        const ssize_t n = ::recv(connection_.get(), chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(IrssiSocketRefusal(socket_, n < 0 ? errno : ECONNRESET));
        answer.append(chunk, std::size_t(n));
    }
}

} // namespace vellaro
