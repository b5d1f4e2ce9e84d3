#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "relay/ClientRefusal.h"

namespace vellaro {

// What the relay says to WeeChat through the FIFO of its fifo plugin, and
// what it makes of the answers. The FIFO carries lines one way only: WeeChat
// answers a check by creating files that the relay names.

// The environment that decides where WeeChat keeps its directories.
struct WeechatEnvironment {
    std::string home;          // $HOME
    std::string xdgRuntimeDir; // $XDG_RUNTIME_DIR
    std::string xdgCacheHome;  // $XDG_CACHE_HOME
    std::string weechatHome;   // $WEECHAT_HOME
};

// The directories where a WeeChat started without options puts its FIFO
// "weechat_fifo_PID": its runtime directory, $XDG_RUNTIME_DIR/weechat, or
// without that variable its cache directory ${XDG_CACHE_HOME:-~/.cache}/weechat;
// ~/.weechat for a WeeChat that still keeps everything there; $WEECHAT_HOME
// (its last directory when it names four) when set. Each once, in that order.
std::vector<std::string> WeechatFifoDirectories(const WeechatEnvironment& environment);

// Whether a file name is one WeeChat gives its FIFO: "weechat_fifo", alone or
// followed by "_" and a process number.
bool IsWeechatFifoName(std::string_view name);

// A FIFO found in those directories, and whether a process reads it.
struct FoundFifo {
    std::string path;
    bool read = false;
};

// The one FIFO that a running WeeChat reads; with none, or with several, a
// refusal that says what was found and which to choose with --fifo.
std::variant<std::string, ClientRefusal>
ChooseWeechatFifo(const std::vector<FoundFifo>& found, const std::vector<std::string>& searched);

// Why the FIFO at path cannot be written, from the errno of opening it or
// writing to it; EAGAIN: its pipe stayed full while the relay waited.
ClientRefusal WeechatFifoRefusal(const std::string& path, int error);

// A buffer name "irc.NETWORK.#CHANNEL" split into its network and channel;
// nothing for a name that is not one (the channel starts with # & + or !).
struct WeechatBuffer {
    std::string network;
    std::string channel;
    friend bool operator==(const WeechatBuffer&, const WeechatBuffer&) = default;
};
std::optional<WeechatBuffer> ParseWeechatBuffer(std::string_view name);

// What WeeChat keeps of a text's budget: a text that does not start with a
// colour code goes with a reset byte before it, since WeeChat may take any
// other character for a command character.
inline constexpr std::size_t WeechatGuardBytes = 1;

// The FIFO line that has WeeChat say text in buffer as if it were typed
// there: never as a command, whatever the text starts with.
std::string WeechatSayLine(std::string_view buffer, std::string_view text);

// The files by which WeeChat answers a check: alive when it reads the FIFO
// and can run a program, then joined or parted for the buffer's channel.
// Plain paths only (letters, digits, "/", ".", "_", "-"), so that WeeChat
// takes each as one word.
struct WeechatAnswerFiles {
    std::string alive;
    std::string joined;
    std::string parted;
};
bool IsPlainPath(std::string_view path);

// The FIFO lines of a check of buffer.
std::string WeechatCheckLines(std::string_view buffer, const WeechatAnswerFiles& files);

// What the answers that came mean: nothing when WeeChat is in the channel.
std::optional<ClientRefusal> WeechatCheckRefusal(std::string_view buffer, bool alive, bool joined,
                                                 bool parted);

} // namespace vellaro
