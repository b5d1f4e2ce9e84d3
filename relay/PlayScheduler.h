#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "relay/FloodPacer.h"
#include "relay/IrcFormatting.h"
#include "relay/PaceWindow.h"

namespace vellaro {

// A play file read and split into its lines, waiting to be played.
struct Play {
    std::string path;
    std::vector<std::string> lines; // Windows-1252, no CR, LF or NUL
    Millis delay{1000};
};

// The most plays that wait, the one under way included, and the most bytes
// they may hold together; no user queues that much.
inline constexpr std::size_t MaxQueuedPlays = 16;
inline constexpr std::size_t MaxQueuedBytes = 16 * 1024 * 1024;

// What the relay does at a moment of a play.
struct PlayEvent {
    enum class Kind {
        Text,    // send text to the channel
        Pause,   // an empty line: nothing is sent
        Finished // the last line of the play is done
    };
    Kind kind = Kind::Text;
    std::string text;       // Text: the UTF-8 text of one PRIVMSG
    std::string path;       // the play's file
    std::size_t line = 0;   // 1-based number of the file's line
    std::size_t lines = 0;  // the file's number of lines
    bool continued = false; // Text: a later part of a split line

    friend bool operator==(const PlayEvent&, const PlayEvent&) = default;
};

// For a failed check to show which event it got.
std::ostream& operator<<(std::ostream& out, PlayEvent::Kind kind);
std::ostream& operator<<(std::ostream& out, const PlayEvent& event);

// Where the play under way is.
struct PlayProgress {
    std::string path;
    std::size_t linesDone = 0;
    std::size_t lines = 0;
};

// Plays queued plays in order into one channel: each line of a play goes as
// one PRIVMSG, or as several when it exceeds the text budget, at least the
// play's delay after the previous line, within the flood limits unless there
// are none, and within the pace limit if there is one. Driven by the caller's
// clock: poll says what is due now and when to poll again.
class PlayScheduler {
public:
    // No limits: only the plays' delays pace the lines.
    explicit PlayScheduler(std::optional<FloodLimits> limits,
                           std::optional<PaceLimit> pace = std::nullopt);

    // Where texts go, how many bytes each may hold (PrivmsgTextBudget) and how
    // they state their colours.
    void setTarget(std::string channel, std::size_t textBudget, ColourForm form);

    // Queues play, unless MaxQueuedPlays wait already or the plays waiting and
    // this one would hold more than MaxQueuedBytes (a play alone always has
    // room): false then, and the queue is left as it was.
    [[nodiscard]] bool add(Play play);

    // Drops every play, the one under way too; returns how many were dropped.
    std::size_t clear();

    // Drops the play under way, if any, and goes on with the next; where it
    // was when dropped.
    std::optional<PlayProgress> abandonCurrent();

    // Where the play under way is; nothing when idle.
    std::optional<PlayProgress> current() const;
    // How many plays wait besides the one under way.
    std::size_t waiting() const { return plays_.empty() ? 0 : plays_.size() - 1; }

    bool idle() const { return plays_.empty(); }

    // Counts a line of bytes that the relay sent at now outside the plays.
    void countOther(std::size_t bytes, Micros now);

    struct Due {
        std::vector<PlayEvent> events; // in order
        std::optional<Micros> wakeAt;  // when to poll next; none when idle
    };
    // Everything due at now.
    Due poll(Micros now);

private:
    // Leaves the front play and starts the next one from its first line.
    void dropFront();

    std::optional<FloodPacer> pacer_;
    std::optional<PaceWindow> pace_;
    std::string channel_;
    std::size_t budget_ = 0;
    ColourForm form_ = ColourForm::Explicit;
    std::deque<Play> plays_;
    std::size_t queuedBytes_ = 0;    // what the plays hold together
    std::size_t line_ = 0;           // index of the current line of the front play
    std::vector<std::string> texts_; // the current line's texts, once started
    std::size_t nextText_ = 0;
    std::optional<Micros> lastLine_; // when the previous line was done
};

} // namespace vellaro
