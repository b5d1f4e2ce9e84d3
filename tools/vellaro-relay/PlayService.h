#pragma once

#include "IrcFormatting.h"
#include "PlayScheduler.h"
#include "PlaySink.h"
#include "dde/DdeServer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>
#include <string>

namespace vellaro {

// Serves the DDE topic "command" for the editor's "/play" commands and plays
// them through a sink: each poke is checked with the sink and its file read
// whole before the answer; plays queue in order, each line at least DELAY
// after the one before and nothing else pacing them. Says on stderr what it
// does.
class PlayService : public QObject {
    Q_OBJECT
public:
    // channel: where the texts go, for the log; sink must outlive the service.
    PlayService(std::string service, std::string channel, ColourForm form, PlaySink& sink,
                QObject* parent = nullptr);

    // Starts serving the DDE service; false, with error, when it cannot.
    bool start(QString& error);

private:
    std::optional<QString> onPoke(const DdePoke& poke);
    void runPlays();
    void abandon(const SinkRefusal& refusal);
    Millis now() const { return Millis(clock_.elapsed()); }

    std::string service_;
    std::string channel_;
    ColourForm form_;
    PlaySink& sink_;
    DdeServer dde_;
    PlayScheduler scheduler_;
    QTimer playTimer_;
    QElapsedTimer clock_;
};

} // namespace vellaro
