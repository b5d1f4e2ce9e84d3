/*
 * Listens on a loopback port and runs the test's script on a server thread, once for each accepted
 * connection. Waits on sockets go through waitFor(), which also watches a pipe that the destructor
 * writes to, so a stop cuts them short. Lines read by a Connection are kept under mutex_ by
 * connection number, where the test's thread fetches copies with linesOf(). The script therefore
 * runs at the same time as the test and must guard whatever else the two share.
 */
#include "relay/harness/ScriptedServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace vellaro::test {

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll() takes a negative time-out as no limit at all.
int millisLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() < 0 ? 0 : int(left.count());
}

// The words of a line, split at spaces.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::size_t begin = 0;
    while (begin < line.size()) {
        // Without another space the word runs to the end of the line. Repeated spaces give no
        // empty words: "NICK  a" yields "NICK" and "a".
        const std::size_t end = std::min(line.find(' ', begin), line.size());
        if (end > begin)
            out.push_back(line.substr(begin, end - begin));
        begin = end + 1;
    }
    return out;
}

} // namespace

// The port is left at 0, so the system picks a free one and getsockname() reads it back. The
// thread starts last, when everything that run() uses is set up.
ScriptedServer::ScriptedServer(Script script) : script_(std::move(script)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 4) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe2(wake_, O_CLOEXEC) != 0)
        throw std::runtime_error("no listening socket on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { run(); });
}

ScriptedServer::~ScriptedServer() {
    stopping_ = true;
    // The byte is never read, so the pipe stays readable and each later wait returns at once too.
    // stopping_ is set first so that the woken thread sees it.
    [[maybe_unused]] const ssize_t woken = ::write(wake_[1], "x", 1);
    thread_.join();
    for (const int fd : {listener_, wake_[0], wake_[1]})
        ::close(fd);
}

bool ScriptedServer::waitFor(int fd, short events, int timeoutMs) {
    pollfd fds[2] = {{fd, events, 0}, {wake_[0], POLLIN, 0}};
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const int ready = ::poll(fds, 2, millisLeft(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        // Any event counts, including a hang-up or error that was not asked for; the recv or send
        // that follows then reports it.
        return ready > 0 && !stopping_ && fds[0].revents != 0;
    }
}

void ScriptedServer::run() {
    while (!stopping_) {
        if (!waitFor(listener_, POLLIN, 60000))
            continue;
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        {
            // The list for the lines is added before the count goes up, so keep() finds its place
            // at number - 1, and a test that sees connections() reach 2 can already ask for
            // linesOf(2).
            const std::lock_guard lock(mutex_);
            lines_.emplace_back();
        }
        Connection connection(*this, fd, ++connections_);
        // The next client waits in the listen queue until the script returns; the descriptor is
        // closed here, not by the Connection.
        script_(connection);
        ::close(fd);
    }
}

void ScriptedServer::keep(int number, std::string line) {
    const std::lock_guard lock(mutex_);
    lines_[std::size_t(number - 1)].push_back(std::move(line));
}

std::vector<std::string> ScriptedServer::linesOf(int number) const {
    const std::lock_guard lock(mutex_);
    // A number below 1 or not reached yet gives an empty list. The result is a copy, since the
    // server thread may go on adding lines.
    return number >= 1 && std::size_t(number) <= lines_.size() ? lines_[std::size_t(number - 1)]
                                                               : std::vector<std::string>{};
}

bool ScriptedServer::waitUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // done() runs on the caller's thread with no lock held, so it may call linesOf(). It is asked
    // once more after the deadline.
    while (!done()) {
        if (Clock::now() >= deadline)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::optional<std::string> ScriptedServer::Connection::readLine(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Lines already received come first, even after the client closed. One recv may bring
        // several: of "NICK a\r\nUSER b\r\n" the first call returns "NICK a" and the rest stays in
        // inbox_. A last piece without a line feed is never returned.
        if (const std::size_t end = inbox_.find('\n'); end != std::string::npos) {
            std::string line = inbox_.substr(0, end);
            inbox_.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            server_.keep(number_, line);
            return line;
        }
        if (closed_ || !server_.waitFor(fd_, POLLIN, millisLeft(deadline)))
            return std::nullopt;
        char buffer[4096];
        const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
        if (got <= 0) {
            closed_ = true;
            return std::nullopt;
        }
        inbox_.append(buffer, std::size_t(got));
    }
}

bool ScriptedServer::Connection::send(std::string_view bytes) {
    while (!bytes.empty()) {
        if (!server_.waitFor(fd_, POLLOUT, 20000))
            return false;
        // MSG_NOSIGNAL turns a write to a closed connection into an error; SIGPIPE would by
        // default end the test program.
        const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes.remove_prefix(std::size_t(sent));
    }
    return true;
}

bool ScriptedServer::Connection::welcome(const std::string& channel) {
    bool user = false;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    // NICK and USER may come in either order, with other lines between them that are kept but not
    // answered. The 10 s cover the JOIN as well.
    while (nick_.empty() || !user) {
        const auto line = readLine(millisLeft(deadline));
        if (!line)
            return false;
        const auto w = words(*line);
        if (w.size() >= 2 && w[0] == "NICK")
            nick_ = w[1];
        user = user || (!w.empty() && w[0] == "USER");
    }
    if (!send(":test.server 001 " + nick_ + " :Welcome\r\n"))
        return false;
    for (;;) {
        const auto line = readLine(millisLeft(deadline));
        if (!line)
            return false;
        const auto w = words(*line);
        // The channel must be the whole second word: for "#a", a "JOIN #a,#b" is passed over and
        // the wait goes on.
        if (w.size() >= 2 && w[0] == "JOIN" && w[1] == channel)
            return send(":" + nick_ + "!relay@127.0.0.1 JOIN " + channel + "\r\n");
    }
}

void ScriptedServer::Connection::serveUntilClosed() {
    // A stop makes readLine() return at once without setting closed_, hence the second condition.
    while (!closed_ && !server_.stopping_)
        readLine(200);
}

} // namespace vellaro::test
