#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vellaro::test {

// A TCP server on 127.0.0.1 that plays a misbehaving IRC server: each
// connection it accepts, one at a time, is served by the test's script, in a
// thread of its own so that it goes on while the test waits on the relay.
// Every wait is bounded, and the destructor ends the script in progress.
class ScriptedServer {
public:
    // One accepted connection, as the script sees it.
    class Connection {
    public:
        // The next line from the client, without CR LF; nothing when the
        // client closed, the server is stopping or timeoutMs passed.
        std::optional<std::string> readLine(int timeoutMs);
        // Sends bytes whole; false when the client is gone or the server stops.
        bool send(std::string_view bytes);
        // Answers NICK and USER with a welcome and the JOIN of channel with
        // its echo, as a server does; false when the client did not ask.
        bool welcome(const std::string& channel);
        // Reads and keeps lines until the client closes or the server stops.
        void serveUntilClosed();
        // Which connection this is, from 1.
        int number() const { return number_; }

    private:
        friend class ScriptedServer;
        Connection(ScriptedServer& server, int fd, int number)
            : server_(server), fd_(fd), number_(number) {}

        ScriptedServer& server_;
        int fd_;
        int number_;
        bool closed_ = false; // by the client
        std::string inbox_;
        std::string nick_;
    };
    using Script = std::function<void(Connection&)>;

    explicit ScriptedServer(Script script);
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;
    ~ScriptedServer();

    std::uint16_t port() const { return port_; }
    // How many connections were accepted so far.
    int connections() const { return connections_; }
    // The lines read so far on connection number (from 1).
    std::vector<std::string> linesOf(int number) const;
    // Waits until done() holds, at most timeoutMs; whether it holds.
    static bool waitUntil(const std::function<bool()>& done, int timeoutMs);

private:
    void run();
    // Waits for fd to be ready for events, or the stop; false on stop or time-out.
    bool waitFor(int fd, short events, int timeoutMs);
    void keep(int number, std::string line);

    Script script_;
    int listener_ = -1;
    int wake_[2] = {-1, -1}; // written to stop the thread
    std::uint16_t port_ = 0;
    std::atomic<int> connections_{0};
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::vector<std::string>> lines_; // by connection
    std::thread thread_;
};

} // namespace vellaro::test
