// The relay's command parser and line splitter on arbitrary bytes. Four
// header bytes pick the pacing, the length of the relay's address, of the
// channel's name, and how the texts state their colours and whether they go
// through a client; the rest is both a poked command and a play file.
//
// Shown as the log shows it, the input is bounded UTF-8 without controls. A
// poke is refused with a reason fit for the log, or gives a path and a delay
// that the editor's own form of the command gives back. Every line played goes as
// PRIVMSGs of at most 512 bytes, also as the server relays them with our
// address before them (through a client, with the longest address assumed),
// holding no CR, LF or NUL; and the pieces of a split line, each read from
// the default style as IRC clients read them, show the line's cells as the
// line itself shows them. In explicit colours every character of every piece
// has its colours stated, and a reader whose own colours are white on black
// sees the line as the editor shows it. What the clients are handed keeps a
// text a text: no WeeChat line can start a command, and every request to
// irssi's script is one line.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "FuzzCheck.h"
#include "ShowableText.h"
#include "oracle/IrcReader.h"
#include "platform/Cp1252.h"
#include "platform/IrcFormattingBytes.h"
#include "platform/ShownText.h"
#include "relay/HexchatRemote.h"
#include "relay/IrcFormatting.h"
#include "relay/IrcMessage.h"
#include "relay/IrssiScript.h"
#include "relay/PlayCommand.h"
#include "relay/PlayFile.h"
#include "relay/PlayScheduler.h"
#include "relay/WeechatFifo.h"

using namespace vellaro;

namespace {

bool isDigits(std::string_view text) {
    return text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool startsWithPlay(std::string_view text) {
    if (text.size() < 5 || text[0] != '/')
        return false;
    for (std::size_t i = 1; i < 5; ++i)
        if ((text[i] | 0x20) != "/play"[i])
            return false;
    return true;
}

std::uint64_t decimal(std::string_view digits) {
    std::uint64_t value = 0;
    for (const char ch : digits)
        value = value * 10 + std::uint64_t(ch - '0');
    return value;
}

// Whether UTF-8 text holds a C1 control character (C2 80 to C2 9F).
bool hasC1Control(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (std::uint8_t(text[i]) == 0xC2 && std::uint8_t(text[i + 1]) < 0xA0)
            return true;
    return false;
}

// Text from outside as the log and the refusals show it: within the bound,
// showable, and plain short text as it is.
void checkShown(std::string_view text) {
    const std::string shown = ShownText(text);
    FUZZ_CHECK(shown.size() <= MaxShownBytes + std::string_view("…").size());
    FUZZ_CHECK(IsShowable(shown));
    const bool plain =
        std::all_of(text.begin(), text.end(), [](char ch) { return ch >= 0x20 && ch < 0x7F; });
    if (plain && text.size() <= MaxShownBytes)
        FUZZ_CHECK(shown == text);
}

void checkPoke(std::string_view data) {
    const auto parsed = ParsePlayCommand(data);
    if (const auto* refusal = std::get_if<Refusal>(&parsed)) {
        FUZZ_CHECK(!refusal->reason.empty() && refusal->reason.size() < 2 * MaxShownBytes);
        FUZZ_CHECK(IsShowable(refusal->reason));
        return;
    }
    const PlayCommand& command = std::get<PlayCommand>(parsed);
    FUZZ_CHECK(!command.path.empty() && command.path.front() != ' ');
    FUZZ_CHECK(command.path.find('\0') == std::string::npos);
    FUZZ_CHECK(command.delayMs <= MaxPlayDelayMs);

    // The text is "/play", spaces, the path, and then a space and decimal
    // digits giving the delay, or nothing when the path is one word.
    const std::string_view text = data.substr(0, data.find('\0'));
    FUZZ_CHECK(startsWithPlay(text) && text.size() > 5 && text[5] == ' ');
    const std::string_view rest = text.substr(text.find_first_not_of(' ', 5));
    FUZZ_CHECK(rest.starts_with(command.path));
    const std::string_view after = rest.substr(command.path.size());
    if (after.empty()) {
        FUZZ_CHECK(command.path.find(' ') == std::string::npos && command.delayMs == 1000);
    } else {
        const std::string_view delay = after.substr(1);
        FUZZ_CHECK(after[0] == ' ' && isDigits(delay));
        FUZZ_CHECK(command.delayMs == (delay.empty() ? 1000 : decimal(delay)));
    }

    // What the editor pokes for that path and delay means the same.
    const auto again =
        ParsePlayCommand("/play " + command.path + " " + std::to_string(command.delayMs));
    FUZZ_CHECK(std::holds_alternative<PlayCommand>(again));
    FUZZ_CHECK(std::get<PlayCommand>(again) == command);
}

// Lines split at LF, with CR and NUL gone and nothing else changed.
void checkLines(std::string_view data, const std::vector<std::string>& lines) {
    std::string clean;
    for (const char ch : data)
        if (ch != '\r' && ch != '\0')
            clean += ch;
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        FUZZ_CHECK(IsSafeIrcText(lines[i]));
        joined += (i ? "\n" : "") + lines[i];
    }
    if (!data.empty() && data.back() == '\n')
        joined += '\n';
    FUZZ_CHECK(joined == clean);
}

// The line as the editor shows it: its colour numbers by their low four
// bits, black on white where it gives none.
std::vector<test::ShownChar> editorLook(std::vector<test::ShownChar> shown) {
    for (test::ShownChar& c : shown) {
        c.fore = c.fore < 0 ? 1 : c.fore & 15;
        c.back = c.back < 0 ? 0 : c.back & 15;
    }
    return shown;
}

// What a reader whose own colours are white on black sees.
std::vector<test::ShownChar> onDarkTheme(std::vector<test::ShownChar> shown) {
    for (test::ShownChar& c : shown) {
        c.fore = c.fore < 0 ? 0 : c.fore;
        c.back = c.back < 0 ? 1 : c.back;
    }
    return shown;
}

bool statesColours(const std::vector<test::ShownChar>& shown) {
    for (const test::ShownChar& c : shown)
        if (c.fore < 0 || c.back < 0 || c.fore > 15 || c.back > 15)
            return false;
    return true;
}

// Each client is handed a text so that it cannot take any of it for a command.
void checkClientForms(const std::string& text) {
    const std::string weechat = WeechatSayLine("irc.net.#c", text);
    FUZZ_CHECK(weechat.starts_with("irc.net.#c *") && weechat.back() == '\n');
    const char first = weechat[std::string_view("irc.net.#c *").size()];
    FUZZ_CHECK(first == IrcResetByte || first == IrcColorByte);
    FUZZ_CHECK(weechat.find('\n') == weechat.size() - 1);
    const std::string irssi = IrssiSayRequest("", "#c", text);
    FUZZ_CHECK(irssi == "say * #c " + text + "\n");
    FUZZ_CHECK(HexchatSayCommand(text) == "say " + text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4)
        return 0;
    const bool throttle = data[0] & 1;
    const bool explicitColours = data[3] & 1;
    // Through a client the relay sees no address: it assumes the longest,
    // or a --prefix-length.
    const bool client = data[3] & 2;
    const std::size_t assumed = LongestIrcSourceBytes + (data[3] >> 2) * 3;
    const std::string source =
        client ? std::string(assumed, 'a') : "n!u@" + std::string(std::size_t(data[1]) * 2, 'h');
    const std::string channel = "#" + std::string(std::size_t(data[2]) + 1, 'c');
    const ColourForm form = explicitColours ? ColourForm::Explicit : ColourForm::Theme;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 4), size - 4);

    checkShown(bytes);
    checkPoke(bytes);

    const std::vector<std::string> lines = SplitPlayLines(bytes);
    checkLines(bytes, lines);
    const std::size_t budget =
        client ? PrivmsgTextBudgetFor(assumed, channel) : PrivmsgTextBudget(source, channel);
    if (budget < MinIrcTextBudget)
        return 0; // the relay refuses to play there

    PlayScheduler scheduler(throttle && !client ? std::optional<FloodLimits>(FloodLimits{})
                                                : std::nullopt);
    scheduler.setTarget(channel, budget, form);
    const Millis delay(data[0] >> 1);
    FUZZ_CHECK(scheduler.add(Play{"p", lines, delay})); // a play alone always has room

    std::map<std::size_t, std::vector<std::string>> pieces; // by line number
    std::map<std::size_t, Micros> startedAt, doneAt;
    std::size_t pauses = 0;
    bool finished = false;
    Micros now{0};
    for (int polls = 0; !finished; ++polls) {
        FUZZ_CHECK(polls < 100000);
        const PlayScheduler::Due due = scheduler.poll(now);
        for (const PlayEvent& event : due.events) {
            FUZZ_CHECK(!finished);
            FUZZ_CHECK(event.lines == lines.size());
            if (event.kind == PlayEvent::Kind::Finished) {
                FUZZ_CHECK(event.line == lines.size());
                finished = true;
                continue;
            }
            FUZZ_CHECK(event.line >= 1 && event.line <= lines.size());
            if (!startedAt.count(event.line))
                startedAt[event.line] = now;
            doneAt[event.line] = now;
            if (event.kind == PlayEvent::Kind::Pause) {
                FUZZ_CHECK(!pieces.count(event.line));
                ++pauses;
                continue;
            }
            const std::string wire = PrivmsgLine(channel, event.text);
            FUZZ_CHECK(wire.size() <= IrcLineLimit);
            FUZZ_CHECK((":" + source + " " + wire).size() <= IrcLineLimit);
            FUZZ_CHECK(IsSafeIrcText(event.text) && !event.text.empty());
            FUZZ_CHECK(IsUtf8(event.text));
            // Neither a CTCP request nor a C1 control that a terminal obeys.
            FUZZ_CHECK(event.text.front() != '\x01');
            FUZZ_CHECK(!hasC1Control(event.text));
            FUZZ_CHECK(event.continued == (pieces.count(event.line) > 0));
            if (explicitColours) {
                // Starts by stating both colours, and never says "the reader's own".
                FUZZ_CHECK(event.text[0] == IrcColorByte);
                FUZZ_CHECK(statesColours(test::ReadIrcText(event.text)));
            }
            if (client)
                checkClientForms(event.text);
            pieces[event.line].push_back(event.text);
        }
        if (!finished) {
            FUZZ_CHECK(due.wakeAt && *due.wakeAt > now);
            now = *due.wakeAt;
        }
    }
    FUZZ_CHECK(scheduler.idle());
    FUZZ_CHECK(pieces.size() + pauses == lines.size());

    for (std::size_t number = 1; number <= lines.size(); ++number) {
        // The delay separates each line from the end of the one before.
        if (number > 1)
            FUZZ_CHECK(startedAt.at(number) - doneAt.at(number - 1) >= delay);
        const auto original = test::ReadIrcText(Cp1252ToShownUtf8(lines[number - 1]));
        const auto found = pieces.find(number);
        const auto shown = found == pieces.end() ? std::vector<test::ShownChar>{}
                                                 : test::ReadIrcTexts(found->second);
        if (explicitColours)
            FUZZ_CHECK(test::LookDifference(editorLook(original), onDarkTheme(shown)).empty());
        else
            FUZZ_CHECK(test::LookDifference(original, shown).empty());
    }
    return 0;
}
