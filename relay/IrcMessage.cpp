/*
 * Splits a server's line into prefix, command and parameters, compares names as the server does,
 * and measures and builds PRIVMSG lines. The functions share no state. PrivmsgLine checks neither
 * length nor bytes, so a caller asks the budget functions and IsSafeIrcText beforehand.
 */
#include "relay/IrcMessage.h"

namespace vellaro {

namespace {

// Folds by hand, independent of the locale: "#Art[1]" and "#art{1}" compare equal.
char foldIrc(char ch) {
    if (ch >= 'A' && ch <= 'Z')
        return char(ch - 'A' + 'a');
    switch (ch) {
    case '[':
        return '{';
    case ']':
        return '}';
    case '\\':
        return '|';
    case '~':
        return '^';
    default:
        return ch;
    }
}

} // namespace

std::optional<IrcMessage> ParseIrcMessage(std::string_view line) {
    // Takes the next word and drops the run of spaces after it, so line is then empty or starts at
    // a word.
    const auto word = [&line]() {
        const std::size_t end = line.find(' ');
        const std::string_view w = line.substr(0, end);
        line.remove_prefix(end == std::string_view::npos ? line.size() : end);
        const std::size_t next = line.find_first_not_of(' ');
        line.remove_prefix(next == std::string_view::npos ? line.size() : next);
        return w;
    };

    if (!line.empty() && line.front() == '@')
        word();
    IrcMessage message;
    if (!line.empty() && line.front() == ':')
        message.prefix = word().substr(1);
    message.command = word();
    // Also reached when the line starts with a space, as the first word is then empty.
    if (message.command.empty())
        return std::nullopt;
    while (!line.empty()) {
        // The trailing parameter keeps its spaces and may be empty: "PRIVMSG #c :hi all" gives
        // "#c" and "hi all".
        if (line.front() == ':') {
            message.params.emplace_back(line.substr(1));
            break;
        }
        message.params.emplace_back(word());
    }
    return message;
}

std::string_view PrefixNick(std::string_view prefix) {
    // Without a "!", find gives npos and the whole prefix is returned.
    return prefix.substr(0, prefix.find('!'));
}

bool SameIrcName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldIrc(a[i]) != foldIrc(b[i]))
            return false;
    return true;
}

std::size_t PrivmsgTextBudget(std::string_view source, std::string_view channel) {
    return PrivmsgTextBudgetFor(source.size(), channel);
}

std::size_t PrivmsgTextBudgetFor(std::size_t sourceBytes, std::string_view channel) {
    // A source of 20 bytes and "#art" make 1 + 20 + 9 + 4 + 4 = 38, which leaves 474 for text.
    const std::size_t frame = 1 + sourceBytes + std::string_view(" PRIVMSG ").size() +
                              channel.size() + std::string_view(" :\r\n").size();
    return frame < IrcLineLimit ? IrcLineLimit - frame : 0;
}

std::string PrivmsgLine(std::string_view channel, std::string_view text) {
    std::string line = "PRIVMSG ";
    line += channel;
    line += " :";
    line += text;
    line += "\r\n";
    return line;
}

bool IsSafeIrcText(std::string_view text) {
    // The length 3 is given because a plain literal would end at its NUL, which would then not be
    // searched for.
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

} // namespace vellaro
