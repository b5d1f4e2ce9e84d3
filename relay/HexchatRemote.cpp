/*
 * Builds the command, the size limit and the refusals for a relay that plays through HexChat; no
 * call to HexChat is made here. Each refusal pairs what is wrong with what the user can do about
 * it, and names or errors handed in pass through ShownText first.
 */
#include "relay/HexchatRemote.h"

#include "platform/ShownText.h"

namespace vellaro {

std::string HexchatSayCommand(std::string_view text) {
    return "say " + std::string(text);
}

std::size_t HexchatSayLimit(std::size_t nickBytes, std::string_view channel) {
    // ":", "!", "@", " PRIVMSG ", " :" and CR LF; 9 bytes of user name and
    // 65 of host with its "@".
    const std::size_t taken = 16 + nickBytes + channel.size() + 9 + 65;
    // A nick of 5 bytes in "#art" takes 16 + 5 + 4 + 9 + 65 = 99 bytes and leaves 413. The
    // comparison comes first because the unsigned subtraction would wrap to a huge limit.
    return taken < 512 ? 512 - taken : 0;
}

ClientRefusal HexchatNotRunningRefusal() {
    return {"HexChat is not running on this session bus",
            "start HexChat (with its plugins: not with --no-plugins) in this desktop session"};
}

ClientRefusal HexchatNotJoinedRefusal(std::string_view network, std::string_view channel) {
    std::string where = ShownText(channel);
    if (!network.empty())
        where += " on " + ShownText(network);
    // Only without a network does the remedy suggest --network.
    return {"HexChat is not in " + where,
            "in HexChat, /join " + ShownText(channel) +
                (network.empty() ? std::string(", or name its network with --network NAME")
                                 : std::string(" on that network"))};
}

ClientRefusal HexchatCallRefusal(std::string_view what, std::string_view error) {
    return {"HexChat did not " + std::string(what) + ": " + ShownText(error),
            "see whether HexChat hangs, or restart it"};
}

} // namespace vellaro
