/*
 * Replaces each --config on the command line, in place, by arguments built from that file's lines,
 * which are then parsed like typed ones. An argument from a file carries the path and line number
 * for refusals and the file's directory for relative paths; a typed one carries neither. The
 * expansion is one level deep, as a file may not name another.
 */
#include "relay/RelayConfig.h"

#include "platform/DescriptorIo.h"
#include "platform/DirectoryEntries.h"
#include "platform/IoError.h"
#include "platform/ShownText.h"
#include "relay/OwnFile.h"

namespace vellaro {

namespace {

// CR counts as a blank, so trimming a line also drops the CR of a CRLF end.
constexpr std::string_view Blanks = " \t\r";

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    // With "  a b ", first is 2 and the last non-blank is 4, so 3 characters remain.
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

std::variant<std::vector<RelayArgument>, Refusal> readRelayConfig(const std::string& path) {
    // Whoever may change the file chooses the server and the password file.
    auto opened = OpenOwnFile(
        path, {"a configuration file", 022, "change it", "make it 0644 or 0600 (chmod go-w)"});
    if (auto* refusal = std::get_if<Refusal>(&opened))
        return std::move(*refusal);
    std::string text;
    try {
        // One byte more than allowed shows a file that is too large.
        text = ReadAtMost(std::get<FileDescriptor>(opened).get(), MaxRelayConfigBytes + 1);
    } catch (const IoError& error) {
        return Refusal{ShownText(path) + ": " + error.what()};
    }
    if (text.size() > MaxRelayConfigBytes)
        return Refusal{ShownText(path) +
                       ": larger than 64 KiB, too large for a configuration file"};
    return ParseRelayConfig(text, path);
}

} // namespace

std::variant<std::vector<RelayArgument>, Refusal> ParseRelayConfig(std::string_view text,
                                                                   const std::string& path) {
    std::vector<RelayArgument> arguments;
    const std::string directory = DirectoryOf(path);
    std::size_t number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        // A last line without LF takes all that is left; npos + 1 would wrap to 0 and the loop
        // would not advance.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before blank and comment lines are skipped, so the numbers match those an editor
        // shows.
        ++number;
        const std::string origin = ShownText(path) + ':' + std::to_string(number);
        // Only a mark at the start makes a comment: nick = a#b keeps its #.
        if (line.empty() || line.starts_with('#') || line.starts_with(';'))
            continue;
        const auto refuse = [&](const std::string& reason) {
            return Refusal{origin + ": " + reason};
        };
        // A command line cannot hold a NUL byte either.
        if (line.find('\0') != std::string_view::npos)
            return refuse("holds a NUL byte");
        // The first = splits, so later ones stay in the value: fifo = /run/a=b gives
        // --fifo=/run/a=b. Without any =, the whole line is the key.
        const std::size_t equals = line.find('=');
        const std::string key(trimmed(line.substr(0, equals)));
        if (key.empty())
            return refuse("no key before =");
        // Otherwise a line --tls would become the argument ----tls.
        if (key.starts_with('-'))
            return refuse("the key " + ShownText(key) + " is written without the leading -");
        if (key.find_first_of(Blanks) != std::string::npos)
            return refuse(ShownText(key) + " is not a key: a line is key = value, or a key alone");
        if (key == "config")
            return refuse("config cannot be given in a configuration file");
        std::string argument = "--" + key;
        if (equals != std::string_view::npos) {
            const std::string_view value = trimmed(line.substr(equals + 1));
            if (value.empty())
                return refuse(ShownText(key) + " = has no value");
            argument += '=';
            argument += value;
        }
        arguments.push_back(RelayArgument{std::move(argument), origin, directory});
    }
    return arguments;
}

std::variant<std::vector<RelayArgument>, Refusal>
ExpandRelayConfigs(const std::vector<std::string>& commandLine) {
    std::vector<RelayArgument> arguments;
    for (std::size_t i = 0; i < commandLine.size(); ++i) {
        const std::string& arg = commandLine[i];
        std::string path;
        // Nine is the length of --config=, so the path is what follows it.
        if (arg.starts_with("--config="))
            path = arg.substr(9);
        else if (arg == "--config" && i + 1 < commandLine.size())
            path = commandLine[++i];
        else if (arg == "--config")
            return Refusal{"--config needs a value"};
        else {
            arguments.push_back(RelayArgument{arg, {}, {}});
            continue;
        }
        // Covers both --config= and an empty argument after --config.
        if (path.empty())
            return Refusal{"--config needs a value"};
        auto file = readRelayConfig(path);
        if (auto* refusal = std::get_if<Refusal>(&file))
            return std::move(*refusal);
        auto& lines = std::get<std::vector<RelayArgument>>(file);
        // Inserted at this point and not at the end, because the later value of a repeated option
        // wins.
        arguments.insert(arguments.end(), std::make_move_iterator(lines.begin()),
                         std::make_move_iterator(lines.end()));
    }
    return arguments;
}

} // namespace vellaro
