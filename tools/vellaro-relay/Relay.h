#pragma once

#include <optional>
#include <string>

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include "RelayControl.h"
#include "dde/DdeServer.h"
#include "relay/FloodPacer.h"
#include "relay/PlayScheduler.h"
#include "relay/Refusal.h"
#include "relay/RelayOptions.h"

namespace vellaro {

class PlaySink;

// Plays pictures into a channel: serves the DDE topic "command" for the
// editor's "/play" commands, reads each play's file at once, and hands its
// lines to the sink as the pacing lets them go. Says on stderr what it does.
class Relay : public QObject {
    Q_OBJECT
public:
    Relay(const RelayOptions& options, PlaySink& sink, QObject* parent = nullptr);

    // Starts serving the DDE service and starts the sink; a refusal when the
    // service cannot be served.
    std::optional<Refusal> start();

    // Ends in order, saying why: serves the DDE service no longer, abandons
    // the plays and closes the sink; finished() follows.
    void stop(const std::string& why);

    // Abandons the play under way and the plays queued, and goes on serving;
    // says that who asked. What was stopped, in words for who asked.
    std::string stopPlays(const std::string& who);

signals:
    void finished();

private:
    std::optional<QString> onPoke(const DdePoke& poke);
    void onLeft(const std::string& why);
    // Abandons the play under way, saying why; the next one goes on.
    void abandonCurrent(const std::string& why);
    // Drops every play; for the log, how many were dropped, if any.
    std::string abandonPlays();
    void runPlays();
    Micros now() const { return Micros(clock_.nsecsElapsed() / 1000); }

    std::string service_;
    ColourForm form_;
    PlaySink& sink_;
    bool ready_ = false; // the sink takes plays
    bool stopping_ = false;
    DdeServer dde_;
    RelayControl control_;
    PlayScheduler scheduler_;
    QTimer playTimer_;
    QElapsedTimer clock_;
};

} // namespace vellaro
