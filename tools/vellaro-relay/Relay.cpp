/*
 * Turns pokes into queued plays and queued plays into texts for the sink. onPoke() checks the
 * command, the sink and the file, adds the play to scheduler_ and wakes playTimer_; runPlays()
 * passes on the events that are due and sets the timer for the next one. The sink steers this by
 * its signals: ready() opens the gate that runPlays() checks, left() shuts it and empties the
 * queue, refused() and altered() drop only the play under way. stop() ends with closing the sink,
 * whose closed() then becomes finished().
 */
#include "Relay.h"

#include <algorithm>

#include "PlaySink.h"
#include "RelayLog.h"
#include "dde/DdeContract.h"
#include "platform/ShownText.h"
#include "relay/PlayCommand.h"
#include "relay/PlayFile.h"

namespace vellaro {

Relay::Relay(const RelayOptions& options, PlaySink& sink, QObject* parent)
    : QObject(parent), service_(options.service),
      form_(options.themeColours ? ColourForm::Theme : ColourForm::Explicit), sink_(sink),
      dde_({QStringLiteral("command")}, [this](const DdePoke& poke) { return onPoke(poke); }),
      control_([this](const std::string& who) { return stopPlays(who); }),
      scheduler_(options.throttle ? std::optional<FloodLimits>(FloodLimits{}) : std::nullopt,
                 options.pace) {
    clock_.start();
    playTimer_.setSingleShot(true);
    // Qt's default coarse timer may be off by 5 % of its interval, which would make the lines of a
    // play come unevenly.
    playTimer_.setTimerType(Qt::PreciseTimer);
    connect(&playTimer_, &QTimer::timeout, this, &Relay::runPlays);
    // ready() can come again with a changed text budget, so the scheduler's target is set at each
    // one, not only the first.
    connect(&sink_, &PlaySink::ready, this, [this] {
        ready_ = true;
        scheduler_.setTarget(sink_.channel(), sink_.textBudget(), form_);
    });
    connect(&sink_, &PlaySink::left, this, &Relay::onLeft);
    connect(&sink_, &PlaySink::refused, this, [this](const std::string& reason) {
        abandonCurrent("the server refused a line to " + sink_.channel() + ": " + reason);
    });
    connect(&sink_, &PlaySink::altered, this, [this] {
        abandonCurrent("the channel strips colours: " + sink_.channel() +
                       " showed a line otherwise than sent");
    });
    // These bytes never pass through the scheduler, yet they use up the same flood allowance: left
    // uncounted, they would make it send the plays too fast.
    connect(&sink_, &PlaySink::sentOther, this,
            [this](std::size_t bytes) { scheduler_.countOther(bytes, now()); });
    connect(&sink_, &PlaySink::closed, this, [this] {
        Say("stopped");
        emit finished();
    });
}

std::optional<Refusal> Relay::start() {
    // The object first: a relay found by its bus name can be stopped.
    if (const auto error = control_.start())
        return Refusal{*error};
    if (const auto error = dde_.start(service_)) {
        // The control object is on the bus already, so a failed start takes it off again.
        control_.stop();
        return Refusal{error->toStdString()};
    }
    Say("serving DDE service " + service_ + ", topic command, as " + dde_.busName().toStdString());
    // Last, so that a relay whose service cannot be served does not reach for the channel at all.
    sink_.start();
    return std::nullopt;
}

void Relay::stop(const std::string& why) {
    // A second call, as when two signals come, must not close the sink twice.
    if (stopping_)
        return;
    stopping_ = true;
    // Both servers end before the plays are dropped, so that no poke can queue another one
    // afterwards.
    dde_.stop();
    control_.stop();
    // abandonPlays() does the dropping here as well as giving the words for the log.
    Say("stopping on " + why + abandonPlays());
    sink_.close("Vellaro relay stopped");
}

void Relay::onLeft(const std::string& why) {
    Say("left " + sink_.channel() + " (" + why + ")" + abandonPlays());
}

namespace {

std::string progressText(const PlayProgress& progress) {
    return ShownText(progress.path) + " after line " + std::to_string(progress.linesDone) + " of " +
           std::to_string(progress.lines);
}

} // namespace

// The timer may be set for the next line of the play just dropped; starting it with 0 replaces
// that wait, so the next play need not sit it out. With no play under way the timer stays as it
// is.
void Relay::abandonCurrent(const std::string& why) {
    const auto progress = scheduler_.abandonCurrent();
    Say(why + (progress ? "; abandoned " + progressText(*progress) : "; no play under way"));
    if (progress)
        playTimer_.start(0); // the next play, if any
}

std::string Relay::stopPlays(const std::string& who) {
    // Read before clear(), which leaves nothing to report. ready_ stays as it is, so a play poked
    // after this one call is played as usual.
    const auto progress = scheduler_.current();
    const std::size_t waiting = scheduler_.waiting();
    scheduler_.clear();
    std::string stopped = progress ? "stopped " + progressText(*progress) : "nothing was playing";
    if (waiting)
        stopped += "; " + std::to_string(waiting) + " queued play(s) dropped";
    Say("stop asked by " + who + ": " + stopped);
    return stopped;
}

// Shuts the gate, stops the timer and clears the queue together. The result is made to be appended
// to a log line, such as "; 2 play(s) abandoned", and is empty when nothing was dropped.
std::string Relay::abandonPlays() {
    ready_ = false;
    playTimer_.stop();
    const std::size_t dropped = scheduler_.clear();
    return dropped ? "; " + std::to_string(dropped) + " play(s) abandoned" : std::string();
}

// The answer is the reason of a refusal, or nothing when the play is queued. The file is read only
// after the format, the command and the sink have passed, so a poke that cannot be played costs no
// reading.
std::optional<QString> Relay::onPoke(const DdePoke& poke) {
    const auto refuse = [](const std::string& reason) {
        Say("refused: " + reason);
        return std::optional<QString>(QString::fromStdString(reason));
    };
    if (poke.format != dde::CfText)
        return refuse("the data is not text");
    const auto parsed = ParsePlayCommand(std::string_view(poke.data.constData(), poke.data.size()));
    if (const auto* refusal = std::get_if<Refusal>(&parsed))
        return refuse(refusal->reason);
    const auto& command = std::get<PlayCommand>(parsed);
    if (const auto why = sink_.unavailable())
        return refuse(*why);
    auto content = ReadPlayFile(command.path);
    if (const auto* refusal = std::get_if<Refusal>(&content))
        return refuse(refusal->reason);

    Play play{command.path, SplitPlayLines(std::get<std::string>(content)),
              Millis(command.delayMs)};
    // Built before add(), since the play is moved away there.
    const std::string queued = "queued " + ShownText(play.path) + ": " +
                               std::to_string(play.lines.size()) + " line(s), " +
                               std::to_string(command.delayMs) + " ms apart";
    if (!scheduler_.add(std::move(play)))
        return refuse("too many plays queued");
    Say(queued);
    // Played after the answer has gone back to the editor.
    playTimer_.start(0);
    return std::nullopt;
}

// Runs from playTimer_ alone and sets it again at the end while something is still to come. A wait
// of 2.3 ms is set as 3 ms, and a time already past as 0.
void Relay::runPlays() {
    if (!ready_)
        return;
    // Counted as sent already by the scheduler.
    const PlayScheduler::Due due = scheduler_.poll(now());
    for (const PlayEvent& event : due.events) {
        const std::string where =
            "line " + std::to_string(event.line) + " of " + std::to_string(event.lines);
        switch (event.kind) {
        case PlayEvent::Kind::Text:
            // The sink has emitted left() by now, so onLeft() has stopped the timer and emptied
            // the queue; going on would send the remaining events and set the timer again.
            if (!sink_.sendText(event.text))
                return; // the plays are abandoned
            // A line may go out as several texts; it is logged once, at the text that does not
            // carry on an earlier one.
            if (!event.continued)
                Say("playing " + where);
            break;
        case PlayEvent::Kind::Pause:
            Say("playing " + where + ": empty, a pause");
            break;
        case PlayEvent::Kind::Finished:
            Say("finished " + ShownText(event.path));
            break;
        }
    }
    // A timer counts whole milliseconds: rounded up, so that it does not wake
    // before the line is due only to wait again.
    if (due.wakeAt)
        playTimer_.start(
            int(std::max<Millis::rep>(0, std::chrono::ceil<Millis>(*due.wakeAt - now()).count())));
}

} // namespace vellaro
