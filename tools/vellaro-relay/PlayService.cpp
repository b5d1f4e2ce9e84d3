/*
 * Accepts play commands poked over DDE and plays them through the sink, driven by one timer.
 * onPoke checks the command, the sink and the file in turn, queues the play and starts the timer;
 * its return value is the reason of a refusal, or nothing on success. runPlays then polls the
 * scheduler, hands the texts to the sink and sets the timer for the next wake. A refusal by the
 * sink during a play drops the whole queue.
 */
#include "PlayService.h"

#include "PlayCommand.h"
#include "PlayFile.h"
#include "RelayLog.h"
#include "dde/DdeContract.h"

#include <algorithm>

namespace vellaro {

namespace {

void sayRefusal(const SinkRefusal& refusal, const QString& lead) {
    Say(lead + LogText(refusal.reason) + "; " + LogText(refusal.advice));
}

} // namespace

// The scheduler gets no flood limits, so only the plays' own delays pace the lines.
PlayService::PlayService(std::string service, std::string channel, ColourForm form, PlaySink& sink,
                         QObject* parent)
    : QObject(parent), service_(std::move(service)), channel_(std::move(channel)), form_(form),
      sink_(sink), dde_({"command"}, [this](const DdePoke& poke) { return onPoke(poke); }),
      scheduler_(std::nullopt) {
    clock_.start();
    // Single-shot, because the gap to the next wake differs each time; runPlays sets it again
    // while something waits.
    playTimer_.setSingleShot(true);
    playTimer_.setTimerType(Qt::PreciseTimer);
    connect(&playTimer_, &QTimer::timeout, this, &PlayService::runPlays);
}

bool PlayService::start(QString& error) {
    if (!dde_.start(service_, error))
        return false;
    Say(QString("serving DDE service %1, topic command, as %2")
            .arg(LogText(service_), dde_.busName()));
    return true;
}

std::optional<QString> PlayService::onPoke(const DdePoke& poke) {
    const auto refuse = [](const QString& reason) {
        Say("refused: " + reason);
        return std::optional<QString>(reason);
    };
    if (poke.format != dde::CfText)
        return refuse("the data is not text");
    const auto parsed = ParsePlayCommand(std::string_view(poke.data.constData(), poke.data.size()));
    if (const auto* refusal = std::get_if<CommandRefusal>(&parsed))
        return refuse(LogText(refusal->reason));
    const auto& command = std::get<PlayCommand>(parsed);
    // Asked before the budget is read and the file opened, so a sink that cannot play costs no
    // reading. The editor gets the reason alone; the advice goes to the log.
    if (const auto refusal = sink_.ready()) {
        sayRefusal(*refusal, "refused: ");
        return LogText(refusal->reason);
    }
    if (sink_.textBudget() < MinIrcTextBudget)
        return refuse("the channel's name leaves no room for text");
    // Applies to plays already queued as well, though a line already split into texts keeps its
    // parts.
    scheduler_.setTarget(channel_, sink_.textBudget(), form_);
    auto content = ReadPlayFile(command.path);
    if (const auto* refusal = std::get_if<CommandRefusal>(&content))
        return refuse(LogText(refusal->reason));

    Play play{command.path, SplitPlayLines(std::get<std::string>(content)),
              Millis(command.delayMs)};
    Say(QString("queued %1: %2 line(s), %3 ms apart")
            .arg(LogText(play.path))
            .arg(play.lines.size())
            .arg(command.delayMs));
    scheduler_.add(std::move(play));
    // Played after the answer has gone back to the editor.
    playTimer_.start(0);
    return std::nullopt;
}

// The events of the same poll that were not yet handled are lost too, since runPlays returns right
// after this.
void PlayService::abandon(const SinkRefusal& refusal) {
    sayRefusal(refusal, "cannot play on: ");
    const std::size_t dropped = scheduler_.clear();
    Say(QString("%1 play(s) abandoned").arg(dropped));
    playTimer_.stop();
}

// May run early, as when a new poke restarts the timer while a play waits for its delay: poll then
// returns no events and the same wake time, and the timer is set again.
void PlayService::runPlays() {
    PlayScheduler::Due due = scheduler_.poll(now());
    for (const PlayEvent& event : due.events) {
        const QString where = QString("line %1 of %2").arg(event.line).arg(event.lines);
        switch (event.kind) {
        case PlayEvent::Kind::Text:
            // Logged once for each line of the file, not for the later parts of a split one.
            if (!event.continued)
                Say("playing " + where);
            if (const auto refusal = sink_.send(event.text)) {
                abandon(*refusal);
                return;
            }
            break;
        case PlayEvent::Kind::Pause:
            Say("playing " + where + ": empty, a pause");
            break;
        case PlayEvent::Kind::Finished:
            Say("finished " + LogText(event.path));
            break;
        }
    }
    // Sending takes time, so the wake may already have passed: 6000 against a clock at 6020 gives
    // -20, which becomes 0. No wake time means that the queue is empty, and the timer rests until
    // the next poke.
    if (due.wakeAt)
        playTimer_.start(int(std::max<Millis::rep>(0, (*due.wakeAt - now()).count())));
}

} // namespace vellaro
