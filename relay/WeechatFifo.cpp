#include "relay/WeechatFifo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/AsciiText.h"
#include "platform/IrcFormattingBytes.h"
#include "platform/ShownText.h"

namespace vellaro {

namespace {

constexpr std::string_view FifoName = "weechat_fifo";

std::string listed(const std::vector<std::string>& paths) {
    std::string all;
    for (const std::string& path : paths)
        all += (all.empty() ? "" : ", ") + ShownText(path);
    return all;
}

bool isDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsAsciiDigit);
}

} // namespace

std::vector<std::string> WeechatFifoDirectories(const WeechatEnvironment& environment) {
    std::vector<std::string> directories;
    const auto add = [&](const std::string& directory) {
        if (!directory.empty() &&
            std::find(directories.begin(), directories.end(), directory) == directories.end())
            directories.push_back(directory);
    };
    if (!environment.xdgRuntimeDir.empty())
        add(environment.xdgRuntimeDir + "/weechat");
    if (!environment.xdgCacheHome.empty())
        add(environment.xdgCacheHome + "/weechat");
    else if (!environment.home.empty())
        add(environment.home + "/.cache/weechat");
    if (!environment.home.empty())
        add(environment.home + "/.weechat");
    if (!environment.weechatHome.empty()) {
        const std::string& named = environment.weechatHome;
        const bool four = std::count(named.begin(), named.end(), ':') == 3;
        add(four ? named.substr(named.rfind(':') + 1) : named);
    }
    return directories;
}

bool IsWeechatFifoName(std::string_view name) {
    if (!name.starts_with(FifoName))
        return false;
    name.remove_prefix(FifoName.size());
    return name.empty() || (name.front() == '_' && isDigits(name.substr(1)));
}

std::variant<std::string, ClientRefusal>
ChooseWeechatFifo(const std::vector<FoundFifo>& found, const std::vector<std::string>& searched) {
    std::vector<std::string> read, unread;
    for (const FoundFifo& fifo : found)
        (fifo.read ? read : unread).push_back(fifo.path);
    if (read.size() == 1)
        return read.front();
    if (read.size() > 1)
        return ClientRefusal{"several WeeChat FIFOs: " + listed(read),
                             "choose the one of your WeeChat with --fifo PATH (in WeeChat: "
                             "/eval -n ${info:fifo_filename})"};
    if (!unread.empty())
        return ClientRefusal{"WeeChat is not running: nothing reads " + listed(unread),
                             "start WeeChat, or give the FIFO of the one that runs with --fifo"};
    return ClientRefusal{"no WeeChat FIFO in " + listed(searched),
                         "start WeeChat with its fifo plugin (in WeeChat: /fifo enable), or give "
                         "its FIFO with --fifo PATH"};
}

ClientRefusal WeechatFifoRefusal(const std::string& fifo, int error) {
    const std::string path = ShownText(fifo);
    switch (error) {
    case ENOENT:
        return {"the WeeChat FIFO " + path + " is missing",
                "start WeeChat with its fifo plugin (/fifo enable), or give its FIFO with --fifo"};
    case ENXIO:
        return {"WeeChat is not running: nothing reads " + path,
                "start WeeChat, or give the FIFO of the one that runs with --fifo"};
    case EAGAIN:
        return {"WeeChat has read nothing from its FIFO " + path +
                    " for 5 seconds while its pipe was full",
                "see whether WeeChat hangs, or restart it"};
    default:
        return {path + ": " + std::strerror(error), "give the FIFO of your WeeChat with --fifo"};
    }
}

std::optional<WeechatBuffer> ParseWeechatBuffer(std::string_view name) {
    constexpr std::string_view plugin = "irc.";
    if (!name.starts_with(plugin) ||
        name.find_first_of(std::string_view(" \r\n\0", 4)) != std::string_view::npos)
        return std::nullopt;
    name.remove_prefix(plugin.size());
    // A network's name holds no channel prefix; a channel's name may hold dots.
    for (std::size_t dot = name.find('.'); dot != std::string_view::npos;
         dot = name.find('.', dot + 1)) {
        if (dot == 0 || dot + 1 == name.size())
            return std::nullopt;
        if (std::string_view("#&+!").find(name[dot + 1]) == std::string_view::npos)
            continue;
        if (dot + 2 == name.size())
            return std::nullopt; // a prefix alone
        return WeechatBuffer{std::string(name.substr(0, dot)), std::string(name.substr(dot + 1))};
    }
    return std::nullopt;
}

std::string WeechatSayLine(std::string_view buffer, std::string_view text) {
    std::string line(buffer);
    line += " *";
    // "/" and any character set in weechat.look.command_chars, which may be
    // any character at all, would start a command; a reset byte first shows
    // nothing and leaves the text a text. A colour code is no command character.
    if (!text.starts_with(IrcColorByte))
        line += IrcResetByte;
    line += text;
    line += '\n';
    return line;
}

bool IsPlainPath(std::string_view path) {
    return !path.empty() &&
           path.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                  "0123456789/._-") == std::string_view::npos;
}

std::string WeechatCheckLines(std::string_view buffer, const WeechatAnswerFiles& files) {
    const auto touch = [](const std::string& path) {
        return "/exec -nosh -norc -bg touch " + path;
    };
    // Run in the core's current buffer, this answers whichever buffers exist;
    // run in the channel's buffer, the second answers only when it exists,
    // and its nick list is empty once WeeChat has left the channel.
    std::string lines = "*" + touch(files.alive) + "\n";
    lines += std::string(buffer) + " */eval ${if:${buffer.nicklist_nicks_count}>0?" +
             touch(files.joined) + ":" + touch(files.parted) + "}\n";
    return lines;
}

std::optional<ClientRefusal> WeechatCheckRefusal(std::string_view buffer, bool alive, bool joined,
                                                 bool parted) {
    const std::string name = ShownText(buffer);
    const auto channel = ParseWeechatBuffer(buffer);
    const std::string join =
        channel ? "/join " + ShownText(channel->channel) : std::string("/join the channel");
    if (joined)
        return std::nullopt;
    if (parted)
        return ClientRefusal{"WeeChat is not in the channel of " + name,
                             "in WeeChat, " + join + " in that buffer"};
    if (alive)
        return ClientRefusal{"WeeChat has no buffer " + name,
                             "in WeeChat, " + join + ", or give its buffer with --buffer"};
    return ClientRefusal{"WeeChat does not answer through its FIFO",
                         "load its exec plugin (/plugin load exec), or restart WeeChat"};
}

} // namespace vellaro
