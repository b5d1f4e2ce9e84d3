#include "WeechatSink.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TerminationSignals.h"
#include "platform/ShownText.h"
#include "relay/IrcMessage.h"

namespace vellaro {

namespace {

using Clock = std::chrono::steady_clock;

// How long WeeChat may take to answer a check: it runs a program for it.
constexpr auto AnswerTime = std::chrono::milliseconds(3000);
// How long WeeChat may leave its FIFO's pipe full during a play.
constexpr auto FullPipeTime = std::chrono::milliseconds(5000);
// Once WeeChat has answered that it runs, how long the channel's answer may
// take: none comes when WeeChat has no such buffer.
constexpr auto ChannelAnswerTime = std::chrono::milliseconds(700);

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The FIFOs named as WeeChat names them in directory, and whether a process
// reads each: opening for writing without waiting fails when none does.
void findFifos(const std::string& directory, std::vector<FoundFifo>& found) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(directory.c_str()), ::closedir);
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!IsWeechatFifoName(entry->d_name))
            continue;
        const std::string path = directory + "/" + entry->d_name;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISFIFO(info.st_mode) ||
            info.st_uid != ::getuid())
            continue;
        const FileDescriptor probe(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        found.push_back(FoundFifo{path, probe.get() >= 0});
    }
}

// The channel of a buffer "irc.NETWORK.#CHANNEL"; empty for another name.
std::string bufferChannel(std::string_view buffer) {
    const auto parsed = ParseWeechatBuffer(buffer);
    return parsed ? parsed->channel : std::string();
}

// A directory of our own for WeeChat's answers, under the user's runtime
// directory when its path is plain enough to go into a WeeChat command.
std::string makeAnswerDirectory() {
    std::string base = environment("XDG_RUNTIME_DIR");
    if (!IsPlainPath(base))
        base = "/tmp";
    std::string path = base + "/vellaro-relay-XXXXXX";
    if (!::mkdtemp(path.data()))
        return {};
    return path;
}

} // namespace

WeechatSink::WeechatSink(std::string buffer, std::string fifo, std::size_t sourceBytes)
    : ClientSink(bufferChannel(buffer), 0), buffer_(std::move(buffer)), fifo_(std::move(fifo)),
      finding_(fifo_.empty()) {
    const std::size_t budget = PrivmsgTextBudgetFor(sourceBytes, channel());
    setTextBudget(budget > WeechatGuardBytes ? budget - WeechatGuardBytes : 0);
}

WeechatSink::~WeechatSink() {
    if (answers_.empty())
        return;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(answers_.c_str()), ::closedir);
    if (dir)
        while (const dirent* entry = ::readdir(dir.get()))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
                [[maybe_unused]] const int removed =
                    ::unlink((answers_ + "/" + entry->d_name).c_str());
            }
    [[maybe_unused]] const int removed = ::rmdir(answers_.c_str());
}

std::optional<ClientRefusal> WeechatSink::find() {
    const std::vector<std::string> directories =
        WeechatFifoDirectories({environment("HOME"), environment("XDG_RUNTIME_DIR"),
                                environment("XDG_CACHE_HOME"), environment("WEECHAT_HOME")});
    std::vector<FoundFifo> found;
    for (const std::string& directory : directories)
        findFifos(directory, found);
    auto chosen = ChooseWeechatFifo(found, directories);
    if (auto* refusal = std::get_if<ClientRefusal>(&chosen))
        return std::move(*refusal);
    fifo_ = std::get<std::string>(chosen);
    return std::nullopt;
}

std::optional<ClientRefusal> WeechatSink::prepare() {
    if (finding_)
        if (auto refusal = find())
            return refusal;
    answers_ = makeAnswerDirectory();
    if (answers_.empty())
        return ClientRefusal{std::string("cannot make a directory for WeeChat's answers: ") +
                                 std::strerror(errno),
                             "make $XDG_RUNTIME_DIR or /tmp writable"};
    return std::nullopt;
}

std::optional<ClientRefusal> WeechatSink::open() {
    out_.reset(::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (out_.get() < 0 && finding_ && (errno == ENOENT || errno == ENXIO)) {
        // A WeeChat started anew has a FIFO of another name.
        if (auto refusal = find())
            return refusal;
        out_.reset(::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    }
    if (out_.get() < 0)
        return WeechatFifoRefusal(fifo_, errno);
    struct stat info {};
    if (::fstat(out_.get(), &info) != 0 || !S_ISFIFO(info.st_mode)) {
        out_.reset();
        return ClientRefusal{ShownText(fifo_) + " is not a FIFO",
                             "give the FIFO of your WeeChat with --fifo"};
    }
    return std::nullopt;
}

std::optional<ClientRefusal> WeechatSink::write(const std::string& lines,
                                                std::chrono::milliseconds wait) {
    // Lines shorter than a pipe's atomic size go whole or not at all, so
    // WeeChat never reads half a line of ours. A full pipe is WeeChat
    // reading more slowly than a quick play writes: it is given time.
    const auto deadline = Clock::now() + wait;
    for (;;) {
        const ssize_t written = ::write(out_.get(), lines.data(), lines.size());
        if (written == ssize_t(lines.size()))
            return std::nullopt;
        if (written < 0 && errno == EINTR)
            continue;
        const int error = written < 0 ? errno : EAGAIN;
        if (error == EAGAIN) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            switch (WaitFor(out_.get(), POLLOUT, std::max(left, std::chrono::milliseconds(0)))) {
            case WaitResult::Ready:
                continue;
            case WaitResult::Terminating:
                out_.reset();
                return StoppingRefusal();
            case WaitResult::TimedOut:
            case WaitResult::Failed:
                break;
            }
        }
        out_.reset();
        return WeechatFifoRefusal(fifo_, error == EPIPE ? ENXIO : error);
    }
}

std::optional<ClientRefusal> WeechatSink::check() {
    if (auto refusal = open())
        return refusal;
    const std::string stem = answers_ + "/" + std::to_string(++checks_) + "-";
    const WeechatAnswerFiles files{stem + "alive", stem + "joined", stem + "parted"};
    // The whole check, writing included, within AnswerTime.
    const auto started = Clock::now();
    if (auto refusal = write(WeechatCheckLines(buffer_, files), AnswerTime))
        return refusal;
    std::optional<Clock::time_point> aliveAt;
    bool joined = false, parted = false, stopping = false;
    while (Clock::now() - started < AnswerTime) {
        joined = exists(files.joined);
        parted = exists(files.parted);
        if (joined || parted)
            break;
        if (!aliveAt && exists(files.alive))
            aliveAt = Clock::now();
        if (aliveAt && Clock::now() - *aliveAt > ChannelAnswerTime)
            break;
        if (WaitFor(-1, 0, std::chrono::milliseconds(5)) == WaitResult::Terminating) {
            stopping = true;
            break;
        }
    }
    const bool alive = aliveAt || exists(files.alive);
    for (const std::string* file : {&files.alive, &files.joined, &files.parted})
        [[maybe_unused]] const int removed = ::unlink(file->c_str());
    if (stopping) {
        out_.reset();
        return StoppingRefusal();
    }
    auto refusal = WeechatCheckRefusal(buffer_, alive, joined, parted);
    if (refusal)
        out_.reset();
    return refusal;
}

std::optional<ClientRefusal> WeechatSink::say(const std::string& text) {
    if (out_.get() < 0)
        return WeechatFifoRefusal(fifo_, ENXIO);
    return write(WeechatSayLine(buffer_, text), FullPipeTime);
}

} // namespace vellaro
