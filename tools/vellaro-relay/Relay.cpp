#include "Relay.h"

#include "IrcFormatting.h"
#include "PlayCommand.h"
#include "PlayFile.h"
#include "dde/DdeContract.h"

#include <QSslConfiguration>
#include <QSslError>

#include <algorithm>
#include <cstdio>

namespace vellaro {

namespace {

constexpr int MaxBackoffSeconds = 60;
constexpr int IdleTimeoutMs = 240000; // then a PING of ours
constexpr int RejoinMs = 10000;
// A server line never comes close; a longer one is dropped, not held.
constexpr int MaxInbox = 64 * 1024;

void say(const QString& text) {
    std::fprintf(stderr, "vellaro-relay: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

QString text(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

QString lastParam(const IrcMessage& message) {
    return message.params.empty() ? QString() : text(message.params.back());
}

bool isJoinFailure(const std::string& command) {
    static constexpr const char* codes[] = {"403", "405", "437", "471", "473",
                                            "474", "475", "476", "477"};
    return std::find(std::begin(codes), std::end(codes), command) != std::end(codes);
}

} // namespace

Relay::Relay(RelayOptions options, QByteArray password, QList<QSslCertificate> caCertificates,
             QObject* parent)
    : QObject(parent), options_(std::move(options)), password_(std::move(password)),
      dde_({"command"}, [this](const DdePoke& poke) { return onPoke(poke); }),
      scheduler_(options_.throttle ? std::optional<FloodLimits>(FloodLimits{}) : std::nullopt) {
    clock_.start();
    // Qt stops reading from the connection while this much waits unread, so
    // that a server sending without end cannot make the relay grow.
    socket_.setReadBufferSize(MaxInbox);
    if (options_.tls) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(caCertificates);
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        socket_.setSslConfiguration(tls);
    }
    connect(&socket_, &QSslSocket::connected, this, [this] {
        if (!options_.tls)
            onConnected();
    });
    connect(&socket_, &QSslSocket::encrypted, this, &Relay::onConnected);
    connect(&socket_, &QSslSocket::readyRead, this, &Relay::onReadyRead);
    connect(&socket_, &QSslSocket::disconnected, this,
            [this] { onLost("the server closed the connection"); });
    connect(&socket_, &QSslSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError) { onLost(socket_.errorString()); });
    connect(&socket_, &QSslSocket::sslErrors, this, [](const QList<QSslError>& errors) {
        for (const QSslError& error : errors)
            say("TLS: " + error.errorString());
    });

    playTimer_.setSingleShot(true);
    playTimer_.setTimerType(Qt::PreciseTimer);
    connect(&playTimer_, &QTimer::timeout, this, &Relay::runPlays);
    reconnectTimer_.setSingleShot(true);
    connect(&reconnectTimer_, &QTimer::timeout, this, &Relay::connectToServer);
    joinTimer_.setSingleShot(true);
    connect(&joinTimer_, &QTimer::timeout, this, [this] {
        if (state_ == State::Registered)
            sendLine("JOIN " + options_.channel + "\r\n");
    });
    idleTimer_.setSingleShot(true);
    connect(&idleTimer_, &QTimer::timeout, this, [this] {
        if (state_ == State::Connecting || state_ == State::Registering || pinged_) {
            onLost(state_ == State::Connecting || state_ == State::Registering
                       ? "no welcome from the server in time"
                       : "the server stopped answering");
            return;
        }
        pinged_ = true;
        sendLine("PING :vellaro\r\n");
        idleTimer_.start(options_.timeoutSeconds * 1000);
    });
}

bool Relay::start(QString& error) {
    if (!dde_.start(options_.service, error))
        return false;
    say(QString("serving DDE service %1, topic command, as %2")
            .arg(text(options_.service), dde_.busName()));
    connectToServer();
    return true;
}

void Relay::connectToServer() {
    state_ = State::Connecting;
    inbox_.clear();
    dropping_ = false;
    nick_ = options_.nick;
    nickTries_ = 0;
    pinged_ = false;
    say(QString("connecting to %1 port %2%3")
            .arg(text(options_.host))
            .arg(options_.port)
            .arg(options_.tls ? " with TLS" : ""));
    const QString host = text(options_.host);
    if (options_.tls)
        socket_.connectToHostEncrypted(host, options_.port);
    else
        socket_.connectToHost(host, options_.port);
    idleTimer_.start(options_.timeoutSeconds * 1000);
}

void Relay::onConnected() {
    say(options_.tls ? "connected; certificate verified" : "connected");
    state_ = State::Registering;
    if (!password_.isEmpty())
        sendLine("PASS :" + password_.toStdString() + "\r\n");
    sendLine("NICK " + nick_ + "\r\n");
    sendLine("USER " + options_.nick + " 0 * :Vellaro relay\r\n");
}

void Relay::onLost(const QString& reason) {
    if (state_ == State::Disconnected)
        return;
    say("connection lost: " + reason);
    if (state_ == State::Joined)
        leaveChannel("the connection was lost");
    state_ = State::Disconnected;
    idleTimer_.stop();
    joinTimer_.stop();
    socket_.abort();
    say(QString("reconnecting in %1 s").arg(backoffSeconds_));
    reconnectTimer_.start(backoffSeconds_ * 1000);
    backoffSeconds_ = std::min(backoffSeconds_ * 2, MaxBackoffSeconds);
}

void Relay::onReadyRead() {
    inbox_ += socket_.readAll();
    if (state_ != State::Connecting && state_ != State::Registering) {
        pinged_ = false;
        idleTimer_.start(IdleTimeoutMs);
    }
    qsizetype end;
    while ((end = inbox_.indexOf('\n')) >= 0) {
        QByteArray line = inbox_.left(end);
        inbox_.remove(0, end + 1);
        if (dropping_) {
            dropping_ = false; // the end of the over-long line
            continue;
        }
        if (line.endsWith('\r'))
            line.chop(1);
        if (const auto message = ParseIrcMessage(line.toStdString()))
            handle(*message);
        if (state_ == State::Disconnected)
            return;
    }
    if (inbox_.size() > MaxInbox) {
        // Read to the end of the line and forget it; the lines after it count.
        if (!dropping_)
            say(QString("the server sent a line of more than %1 KiB; dropping it")
                    .arg(MaxInbox / 1024));
        dropping_ = true;
        inbox_.clear();
    }
}

void Relay::handle(const IrcMessage& message) {
    const std::string& command = message.command;
    const auto param = [&](std::size_t i) {
        return i < message.params.size() ? message.params[i] : std::string();
    };
    const bool fromUs = SameIrcName(PrefixNick(message.prefix), nick_);

    if (command == "PING") {
        sendLine("PONG :" + param(0) + "\r\n");
    } else if (command == "001") {
        nick_ = param(0);
        state_ = State::Registered;
        backoffSeconds_ = 1;
        pinged_ = false;
        idleTimer_.start(IdleTimeoutMs);
        say("registered as " + text(nick_));
        sendLine("JOIN " + options_.channel + "\r\n");
    } else if (command == "433" && state_ == State::Registering) {
        if (++nickTries_ > 3) {
            onLost("the nickname " + text(options_.nick) + " is in use");
            return;
        }
        say("the nickname " + text(nick_) + " is in use; trying " + text(nick_) + "_");
        nick_ += "_";
        sendLine("NICK " + nick_ + "\r\n");
    } else if (command == "432" && state_ == State::Registering) {
        emit fatal("the server refuses the nickname " + text(nick_) + ": " + lastParam(message));
    } else if (command == "JOIN" && fromUs && SameIrcName(param(0), options_.channel)) {
        handleJoined(message);
    } else if (command == "NICK" && fromUs) {
        const std::string newNick = param(0);
        source_ = newNick + message.prefix.substr(PrefixNick(message.prefix).size());
        nick_ = newNick;
        updateTarget();
    } else if ((command == "KICK" && SameIrcName(param(1), nick_) &&
                SameIrcName(param(0), options_.channel)) ||
               (command == "PART" && fromUs && SameIrcName(param(0), options_.channel))) {
        if (state_ == State::Joined) {
            leaveChannel(text(command == "KICK" ? "kicked: " : "parted: ") + lastParam(message));
            state_ = State::Registered;
            joinTimer_.start(RejoinMs);
        }
    } else if (isJoinFailure(command) && state_ == State::Registered) {
        say("cannot join " + text(options_.channel) + ": " + lastParam(message) +
            QString("; trying again in %1 s").arg(RejoinMs / 1000));
        joinTimer_.start(RejoinMs);
    } else if (command == "ERROR") {
        say("server: " + lastParam(message));
    } else if (command.size() == 3 && (command[0] == '4' || command[0] == '5')) {
        say("server: " + lastParam(message));
    }
}

void Relay::handleJoined(const IrcMessage& message) {
    state_ = State::Joined;
    source_ = message.prefix;
    updateTarget();
    say("joined " + text(options_.channel) + " as " + text(source_));
}

void Relay::updateTarget() {
    scheduler_.setTarget(options_.channel, PrivmsgTextBudget(source_, options_.channel),
                         options_.themeColours ? ColourForm::Theme : ColourForm::Explicit);
}

void Relay::leaveChannel(const QString& why) {
    if (const std::size_t dropped = scheduler_.clear())
        say(QString("left %1 (%2); %3 play(s) abandoned")
                .arg(text(options_.channel), why)
                .arg(dropped));
    else
        say(QString("left %1 (%2)").arg(text(options_.channel), why));
    playTimer_.stop();
}

void Relay::sendLine(const std::string& line) {
    // Whatever the source of a parameter, it cannot start a command of its own.
    if (!IsSafeIrcText(std::string_view(line).substr(0, line.size() - 2)) ||
        line.size() > IrcLineLimit)
        return;
    socket_.write(line.data(), qint64(line.size()));
    scheduler_.countOther(line.size(), now());
}

std::optional<QString> Relay::onPoke(const DdePoke& poke) {
    const auto refuse = [](const QString& reason) {
        say("refused: " + reason);
        return std::optional<QString>(reason);
    };
    if (poke.format != dde::CfText)
        return refuse("the data is not text");
    const auto parsed = ParsePlayCommand(std::string_view(poke.data.constData(), poke.data.size()));
    if (const auto* refusal = std::get_if<CommandRefusal>(&parsed))
        return refuse(text(refusal->reason));
    const auto& command = std::get<PlayCommand>(parsed);
    if (state_ != State::Joined)
        return refuse("not in " + text(options_.channel) + " yet");
    if (PrivmsgTextBudget(source_, options_.channel) < MinIrcTextBudget)
        return refuse("the channel's name and our address leave no room for text");
    auto content = ReadPlayFile(command.path);
    if (const auto* refusal = std::get_if<CommandRefusal>(&content))
        return refuse(text(refusal->reason));

    Play play{command.path, SplitPlayLines(std::get<std::string>(content)),
              Millis(command.delayMs)};
    say(QString("queued %1: %2 line(s), %3 ms apart")
            .arg(text(play.path))
            .arg(play.lines.size())
            .arg(command.delayMs));
    scheduler_.add(std::move(play));
    // Played after the answer has gone back to the editor.
    playTimer_.start(0);
    return std::nullopt;
}

void Relay::runPlays() {
    if (state_ != State::Joined)
        return;
    const Millis at = now();
    // Counted as sent already by the scheduler.
    PlayScheduler::Due due = scheduler_.poll(at);
    for (const PlayEvent& event : due.events) {
        const QString where = QString("line %1 of %2").arg(event.line).arg(event.lines);
        switch (event.kind) {
        case PlayEvent::Kind::Text: {
            const std::string line = PrivmsgLine(options_.channel, event.text);
            if (IsSafeIrcText(event.text) && line.size() <= IrcLineLimit)
                socket_.write(line.data(), qint64(line.size()));
            if (!event.continued)
                say("playing " + where);
            break;
        }
        case PlayEvent::Kind::Pause:
            say("playing " + where + ": empty, a pause");
            break;
        case PlayEvent::Kind::Finished:
            say("finished " + text(event.path));
            break;
        }
    }
    if (due.wakeAt)
        playTimer_.start(int(std::max<Millis::rep>(0, (*due.wakeAt - now()).count())));
}

} // namespace vellaro
