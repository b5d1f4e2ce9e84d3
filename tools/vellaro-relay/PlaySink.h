#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <QObject>

namespace vellaro {

// Where the relay's plays go: one channel, reached one way or another (the
// relay's own IRC connection, or another client). The relay hands it the text
// of each message when the play's pacing lets it go; the sink says when plays
// can go and when what is under way has to be abandoned. The texts it gives
// are fit for the log: whatever in them came from outside is shown by
// ShownText.
class PlaySink : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts reaching the channel; ready() follows once plays can go.
    virtual void start() = 0;

    // Why no play can go now, as a refusal's reason; nothing when plays can go.
    // Asked for each poke while the editor waits; a sink may ask its client.
    virtual std::optional<std::string> unavailable() = 0;

    // The channel, and the most bytes of text that one message may hold there.
    virtual const std::string& channel() const = 0;
    virtual std::size_t textBudget() const = 0;

    // Sends the text of one message (UTF-8, no CR, LF or NUL) to the channel.
    // False when the sink failed meanwhile; it has said left() then.
    virtual bool sendText(const std::string& text) = 0;

    // Leaves the channel in order, telling it reason; closed() follows within
    // a few seconds, and nothing else does.
    virtual void close(const std::string& reason) = 0;

signals:
    // Plays can go from now on, or the text budget changed while they can.
    void ready();
    // Plays can no longer go: whatever is under way is abandoned.
    void left(const std::string& why);
    // The server refused a text to the channel, for reason: the play under
    // way is abandoned, the plays after it go on.
    void refused(const std::string& reason);
    // The channel showed a text otherwise than it was sent (its colours taken
    // out): the play under way is abandoned.
    void altered();
    // Bytes of a line sent outside the plays, which count against flood limits.
    void sentOther(std::size_t bytes);
    // A failure that retrying cannot mend: the program should end.
    void fatal(const std::string& reason);
    // The end of close().
    void closed();
};

} // namespace vellaro
