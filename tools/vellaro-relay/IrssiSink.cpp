/*
 * Puts one request at a time to irssi over a UNIX stream socket and turns its one-line answer into
 * a refusal or none. check() and say() differ only in the request they build; ask() connects,
 * sends it whole, reads up to the first newline and closes. One deadline, set as ask() starts,
 * bounds connecting, sending and receiving together, and a termination signal ends any of these
 * waits with a refusal of its own.
 */
#include "IrssiSink.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include "TerminationSignals.h"
#include "relay/IrcMessage.h"
#include "relay/IrssiScript.h"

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

std::optional<ClientRefusal> IrssiSink::connect(Clock::time_point deadline) {
    connection_.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for its closing zero, which the copy below includes: where sun_path has
    // 108 bytes, as on Linux, 107 characters still fit.
    if (socket_.size() >= sizeof address.sun_path)
        return IrssiSocketRefusal(socket_, ENAMETOOLONG);
    std::memcpy(address.sun_path, socket_.c_str(), socket_.size() + 1);
    for (;;) {
        if (connection_.get() >= 0 &&
            ::connect(connection_.get(), reinterpret_cast<const sockaddr*>(&address),
                      sizeof address) == 0)
            return std::nullopt;
        // Kept at once, since the calls below may change errno.
        const int error = errno;
        // A full backlog: an irssi that accepts nothing, or not yet.
        if (error == EAGAIN && Clock::now() < deadline) {
            // A refused connect leaves nothing pending to poll for, so this waits on no
            // descriptor, just for a signal, and tries again every 10 ms.
            if (WaitFor(-1, 0, std::chrono::milliseconds(10)) == WaitResult::Terminating)
                return StoppingRefusal();
            continue;
        }
        connection_.reset();
        // EAGAIN gets here only once the deadline has passed.
        return error == EAGAIN ? IrssiSilentRefusal(socket_) : IrssiSocketRefusal(socket_, error);
    }
}

std::optional<ClientRefusal> IrssiSink::ask(const std::string& request) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(AnswerMs);
    // A connection for each request: the script drops one that stays idle,
    // as one does between the lines of a slow play.
    if (auto refusal = connect(deadline))
        return refusal;
    // Callers build the refusal first, so errno is read before closing can change it.
    const auto fail = [this](ClientRefusal refusal) {
        connection_.reset();
        return std::optional<ClientRefusal>(std::move(refusal));
    };
    // What the wait for events on the connection came to, but readiness.
    const auto wait = [&](short events) -> std::optional<ClientRefusal> {
        // Rounded up, so that 0.4 ms left waits 1 ms instead of 0; a deadline already past gives
        // 0, not a negative wait.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        switch (WaitFor(connection_.get(), events, std::max(left, std::chrono::milliseconds(0)))) {
        case WaitResult::Ready:
            return std::nullopt;
        case WaitResult::TimedOut:
            return IrssiSilentRefusal(socket_);
        case WaitResult::Terminating:
            return StoppingRefusal();
        case WaitResult::Failed:
            break;
        }
        return IrssiSocketRefusal(socket_, errno);
    };
    for (std::size_t sent = 0; sent < request.size();) {
        // MSG_NOSIGNAL turns a connection closed by the peer into EPIPE; a SIGPIPE could end the
        // relay. A partial send goes on from sent.
        const ssize_t n =
            ::send(connection_.get(), request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            if (auto refusal = wait(POLLOUT))
                return fail(std::move(*refusal));
            continue;
        }
        if (n < 0)
            return fail(IrssiSocketRefusal(socket_, errno));
        sent += std::size_t(n);
    }

    std::string answer;
    for (;;) {
        const std::size_t end = answer.find('\n');
        if (end != std::string::npos) {
            connection_.reset();
            return IrssiAnswerRefusal(std::string_view(answer).substr(0, end));
        }
        // Checked before each read of at most 256 bytes, so answer never exceeds 1280. value()
        // relies on IrssiAnswerRefusal refusing so long a text.
        if (answer.size() > MaxAnswer)
            return fail(IrssiAnswerRefusal(answer).value());
        if (auto refusal = wait(POLLIN))
            return fail(std::move(*refusal));
        char chunk[256];
        const ssize_t n = ::recv(connection_.get(), chunk, sizeof chunk, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // 0 means closed before a full line came; recv sets no errno then, hence ECONNRESET.
        if (n <= 0)
            return fail(IrssiSocketRefusal(socket_, n < 0 ? errno : ECONNRESET));
        answer.append(chunk, std::size_t(n));
    }
}

} // namespace vellaro
