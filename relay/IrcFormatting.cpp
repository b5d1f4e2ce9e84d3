#include "relay/IrcFormatting.h"

#include "platform/AsciiText.h"
#include "platform/Cp1252.h"
#include "platform/IrcFormattingBytes.h"

namespace vellaro {

namespace {

// The bytes that switch a formatting on and off.
struct Toggle {
    char code;
    bool IrcStyle::*flag;
};
constexpr Toggle Toggles[] = {
    {IrcBoldByte, &IrcStyle::bold},           {IrcItalicByte, &IrcStyle::italic},
    {IrcUnderlineByte, &IrcStyle::underline}, {IrcStrikeByte, &IrcStyle::strike},
    {IrcMonospaceByte, &IrcStyle::mono},      {IrcReverseByte, &IrcStyle::reverse},
};

const Toggle* toggleOf(char ch) {
    for (const Toggle& toggle : Toggles)
        if (toggle.code == ch)
            return &toggle;
    return nullptr;
}

void appendNumber(std::string& out, int number) {
    out += char('0' + number / 10 % 10);
    out += char('0' + number % 10);
}

// The colours of the next cell that shows its foreground, so that a code
// written for a plain space can already carry them.
struct Colors {
    int fore = IrcStyle::Default;
    int back = IrcStyle::Default;
};

// What the last code written before a character was; a character that would
// read as part of it needs a separator.
enum class LastCode { None, Toggle, Reset, ForeOnly, Full };

struct Step {
    std::string codes;
    IrcStyle after;
};

// The codes that take a reader from the style from to showing cell.
Step stepTo(const IrcStyle& from, const IrcCell& cell, const Colors& ahead) {
    const IrcStyle& want = cell.style;
    const bool foreShows = cell.showsFore();
    Step step{{}, from};
    IrcStyle& now = step.after;
    LastCode last = LastCode::None;

    if (!((!foreShows || now.fore == want.fore) && now.back == want.back)) {
        if (want.back == IrcStyle::Default) {
            // Only byte 3 alone brings the default background back.
            if (now.back != IrcStyle::Default || (foreShows && want.fore == IrcStyle::Default)) {
                step.codes += IrcColorByte;
                now.fore = now.back = IrcStyle::Default;
                last = LastCode::Reset;
            }
            if (foreShows && now.fore != want.fore) {
                step.codes += IrcColorByte;
                appendNumber(step.codes, want.fore);
                now.fore = want.fore;
                last = LastCode::ForeOnly;
            }
        } else {
            int fore = want.fore;
            if (!foreShows)
                fore = ahead.back == want.back && ahead.fore != IrcStyle::Default ? ahead.fore
                       : now.fore != IrcStyle::Default                            ? now.fore
                                                                                  : 1;
            // A set background without a set foreground cannot be read from a
            // line; 99 is the number for the default colour.
            if (fore == IrcStyle::Default)
                fore = 99;
            step.codes += IrcColorByte;
            appendNumber(step.codes, fore);
            last = LastCode::ForeOnly;
            if (now.back != want.back) {
                step.codes += ',';
                appendNumber(step.codes, want.back);
                last = LastCode::Full;
            }
            now.fore = fore;
            now.back = want.back;
        }
    }

    for (const Toggle& toggle : Toggles) {
        if (now.*toggle.flag != want.*toggle.flag) {
            step.codes += toggle.code;
            now.*toggle.flag = want.*toggle.flag;
            last = LastCode::Toggle;
        }
    }

    // A digit after byte 3 alone, or a comma after a foreground, would be
    // read as part of the code: bold on and off again keeps them apart.
    const char ch = char(cell.ch);
    if ((last == LastCode::Reset && (IsAsciiDigit(ch) || ch == ',')) ||
        (last == LastCode::ForeOnly && ch == ','))
        step.codes += {IrcBoldByte, IrcBoldByte};
    return step;
}

} // namespace

bool IrcCell::showsFore() const {
    return ch != ' ' || style.underline || style.strike || style.reverse;
}

std::vector<IrcCell> DecodeIrcText(std::string_view line) {
    std::vector<IrcCell> cells;
    IrcStyle style;
    const auto digitAt = [&](std::size_t i) { return i < line.size() && IsAsciiDigit(line[i]); };
    // Up to two digits at i, as a number; i moves past them.
    const auto number = [&](std::size_t& i) {
        int value = line[i++] - '0';
        if (digitAt(i))
            value = value * 10 + (line[i++] - '0');
        return value;
    };

    for (std::size_t i = 0; i < line.size();) {
        const char ch = line[i];
        if (const Toggle* toggle = toggleOf(ch)) {
            style.*toggle->flag = !(style.*toggle->flag);
            ++i;
            continue;
        }
        switch (ch) {
        case IrcResetByte:
            style = IrcStyle{};
            ++i;
            break;
        case IrcColorByte:
            ++i;
            if (!digitAt(i)) {
                style.fore = style.back = IrcStyle::Default;
                break;
            }
            style.fore = number(i);
            if (i < line.size() && line[i] == ',' && digitAt(i + 1)) {
                ++i;
                style.back = number(i);
            }
            break;
        default:
            cells.push_back(IrcCell{std::uint8_t(ch), style});
            ++i;
        }
    }
    return cells;
}

namespace {

// Servers strip the spaces at the end of a message, and with them a coloured
// block at the end of a picture's line: a closing reset, which shows nothing,
// keeps them.
constexpr char TrailingSpaceGuard = IrcResetByte;

bool endsInSpace(const std::string& text) {
    return !text.empty() && text.back() == ' ';
}

void guardTrailingSpace(std::string& text) {
    if (endsInSpace(text))
        text += TrailingSpaceGuard;
}

// A message whose text starts with byte 1 is a CTCP request, which every
// member's client answers (or offers a file transfer for): a reset first
// shows nothing and leaves it a text.
constexpr char CtcpByte = '\x01';
constexpr char CtcpGuard = IrcResetByte;

// The codes before the first cell of a text.
void guardCtcp(std::string& codes, std::uint8_t first) {
    if (codes.empty() && first == CtcpByte)
        codes = CtcpGuard;
}

// The number as the fewest digits that a reader cannot run on into what
// follows: two before a digit.
void appendShortNumber(std::string& out, int number, bool digitFollows) {
    if (number >= 10 || digitFollows)
        out += char('0' + number / 10 % 10);
    out += char('0' + number % 10);
}

// The codes that take a reader from the style from to showing cells[i] in
// explicit colours. A text starts from the default style, so that its first
// cell states both colours.
Step explicitStepTo(const IrcStyle& from, const std::vector<IrcCell>& cells, std::size_t i,
                    const Colors& ahead) {
    const IrcCell& cell = cells[i];
    const IrcStyle& want = cell.style;
    const bool foreShows = cell.showsFore();
    Step step{{}, from};
    IrcStyle& now = step.after;
    std::string toggles;
    for (const Toggle& toggle : Toggles) {
        if (now.*toggle.flag != want.*toggle.flag) {
            toggles += toggle.code;
            now.*toggle.flag = want.*toggle.flag;
        }
    }
    // The byte after the colour code, and for a comma the character after it.
    const std::string ch =
        toggles.empty()
            ? Cp1252ToShownUtf8(std::string_view(reinterpret_cast<const char*>(&cell.ch), 1))
            : toggles;
    const bool digitFollows = IsAsciiDigit(ch[0]);
    const bool commaDigitFollows = ch[0] == ',' && toggles.empty() && i + 1 < cells.size() &&
                                   IsAsciiDigit(char(cells[i + 1].ch));

    const bool backChanges = now.back != want.back;
    const bool foreChanges = foreShows && now.fore != want.fore;
    if (backChanges || foreChanges) {
        int fore = want.fore;
        if (!foreShows)
            // Any foreground does for a space: the one the next character
            // needs spares it a code of its own.
            fore = ahead.back == want.back && ahead.fore != IrcStyle::Default ? ahead.fore
                   : now.fore != IrcStyle::Default                            ? now.fore
                                                                              : want.fore;
        step.codes += IrcColorByte;
        // A comma and a digit after a foreground alone would read as a
        // background: stating the background keeps them text.
        if (backChanges || commaDigitFollows) {
            appendShortNumber(step.codes, fore, false);
            step.codes += ',';
            appendShortNumber(step.codes, want.back, digitFollows);
        } else {
            appendShortNumber(step.codes, fore, digitFollows);
        }
        now.fore = fore;
        now.back = want.back;
    }
    step.codes += toggles;
    return step;
}

// ahead[i]: the colours of the first cell after i that shows its foreground.
std::vector<Colors> colorsAhead(const std::vector<IrcCell>& cells) {
    std::vector<Colors> ahead(cells.size());
    Colors next;
    for (std::size_t i = cells.size(); i-- > 0;) {
        ahead[i] = next;
        if (cells[i].showsFore())
            next = Colors{cells[i].style.fore, cells[i].style.back};
    }
    return ahead;
}

// The cells as texts of at most budget bytes, cut between cells; step(from,
// i) gives the codes from the style from to cell i.
template <typename StepFn>
std::vector<std::string> encodeCells(const std::vector<IrcCell>& cells, std::size_t budget,
                                     StepFn step) {
    std::vector<std::string> texts;
    std::string text;
    IrcStyle shown;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string ch =
            Cp1252ToShownUtf8(std::string_view(reinterpret_cast<const char*>(&cells[i].ch), 1));
        Step codes = step(shown, i);
        if (text.empty())
            guardCtcp(codes.codes, cells[i].ch);
        const std::size_t guard = cells[i].ch == ' ' ? 1 : 0;
        if (!text.empty() && text.size() + codes.codes.size() + ch.size() + guard > budget) {
            // The next text starts afresh and restates the style in force.
            guardTrailingSpace(text);
            texts.push_back(std::move(text));
            text.clear();
            codes = step(IrcStyle{}, i);
            guardCtcp(codes.codes, cells[i].ch);
        }
        text += codes.codes;
        text += ch;
        shown = codes.after;
    }
    if (!text.empty()) {
        guardTrailingSpace(text);
        texts.push_back(std::move(text));
    }
    return texts;
}

} // namespace

std::vector<std::string> EncodeIrcCells(const std::vector<IrcCell>& cells, std::size_t budget) {
    const std::vector<Colors> ahead = colorsAhead(cells);
    return encodeCells(cells, budget, [&](const IrcStyle& from, std::size_t i) {
        return stepTo(from, cells[i], ahead[i]);
    });
}

std::vector<std::string> EncodeExplicitCells(const std::vector<IrcCell>& cells,
                                             std::size_t budget) {
    const std::vector<Colors> ahead = colorsAhead(cells);
    return encodeCells(cells, budget, [&](const IrcStyle& from, std::size_t i) {
        return explicitStepTo(from, cells, i, ahead[i]);
    });
}

namespace {

// The editor reads a colour number by its low four bits, and a line starts
// black on white.
int editorColour(int number, int byDefault) {
    return number == IrcStyle::Default ? byDefault : number & 15;
}

} // namespace

std::vector<std::string> FitIrcLine(std::string_view line, std::size_t budget, ColourForm form) {
    if (form == ColourForm::Explicit) {
        std::vector<IrcCell> cells = DecodeIrcText(line);
        for (IrcCell& cell : cells) {
            cell.style.fore = editorColour(cell.style.fore, 1);
            cell.style.back = editorColour(cell.style.back, 0);
        }
        return EncodeExplicitCells(cells, budget);
    }
    std::string text = Cp1252ToShownUtf8(line);
    if (text.starts_with(CtcpByte))
        text.insert(text.begin(), CtcpGuard);
    guardTrailingSpace(text);
    if (text.size() <= budget)
        return {std::move(text)};
    return EncodeIrcCells(DecodeIrcText(line), budget);
}

} // namespace vellaro
