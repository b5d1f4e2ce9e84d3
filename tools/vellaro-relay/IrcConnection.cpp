#include "IrcConnection.h"

#include <algorithm>

#include <QSslConfiguration>
#include <QSslError>

#include "RelayLog.h"
#include "platform/ShownText.h"
#include "relay/IrcFormatting.h"
#include "relay/IrcMessage.h"

namespace vellaro {

namespace {

constexpr int MaxBackoffSeconds = 60;
constexpr int IdleTimeoutMs = 240000; // then a PING of ours
constexpr int RejoinMs = 10000;
constexpr int CloseWaitMs = 2000;
// A server line never comes close; a longer one is dropped, not held.
constexpr int MaxInbox = 64 * 1024;
// A line is at most 512 bytes: this much unsent means that the server has
// stopped reading, and holding more would let it make the relay grow.
constexpr qint64 MaxOutbox = 64 * 1024;
// Texts awaiting their echo: far more than a server has in flight. A server
// that acknowledged echo-message but never echoes cannot make them grow.
constexpr std::size_t MaxUnechoed = 64;

// The message's last parameter, the one meant for people, fit for the log.
std::string lastParam(const IrcMessage& message) {
    return message.params.empty() ? std::string() : ShownText(message.params.back());
}

// The numerics by which servers refuse a message to a channel: 404 for
// moderation and blocked colours, 408 and 492 where some servers block
// colours or CTCP.
bool isSendRefusal(const std::string& command) {
    return command == "404" || command == "408" || command == "492";
}

// Whether a space-separated list of capabilities, each maybe "name=value",
// holds name.
bool listsCapability(std::string_view list, std::string_view name) {
    while (!list.empty()) {
        const std::size_t end = std::min(list.find(' '), list.size());
        const std::string_view cap = list.substr(0, end);
        if (cap.substr(0, cap.find('=')) == name)
            return true;
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return false;
}

// Numeric replies that refuse a JOIN, such as 471 for a full channel or 474 for a ban. They call
// for another try later on the same connection, not for a reconnect.
bool isJoinFailure(const std::string& command) {
    static constexpr const char* codes[] = {"403", "405", "437", "471", "473",
                                            "474", "475", "476", "477"};
    return std::find(std::begin(codes), std::end(codes), command) != std::end(codes);
}

} // namespace

IrcConnection::IrcConnection(RelayOptions options, std::string password,
                             QList<QSslCertificate> caCertificates, QObject* parent)
    : PlaySink(parent), options_(std::move(options)), password_(std::move(password)) {
    // Qt stops reading from the connection while this much waits unread, so
    // that a server sending without end cannot make the relay grow.
    socket_.setReadBufferSize(MaxInbox);
    if (options_.tls) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(caCertificates);
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        socket_.setSslConfiguration(tls);
    }
    // Under TLS, connected comes before the handshake; registering, with its password, must wait
    // for encrypted.
    connect(&socket_, &QSslSocket::connected, this, [this] {
        if (!options_.tls)
            onConnected();
    });
    connect(&socket_, &QSslSocket::encrypted, this, &IrcConnection::onConnected);
    connect(&socket_, &QSslSocket::readyRead, this, &IrcConnection::onReadyRead);
    connect(&socket_, &QSslSocket::disconnected, this,
            [this] { onLost("the server closed the connection"); });
    // One failure can raise both errorOccurred and disconnected; onLost() ignores whichever comes
    // second.
    connect(&socket_, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        onLost(ShownText(socket_.errorString().toStdString()));
    });
    // This only logs. As nothing here tells the socket to ignore the errors, VerifyPeer makes the
    // handshake fail, and that arrives through errorOccurred.
    connect(&socket_, &QSslSocket::sslErrors, this, [](const QList<QSslError>& errors) {
        for (const QSslError& error : errors)
            Say("TLS: " + ShownText(error.errorString().toStdString()));
    });

    reconnectTimer_.setSingleShot(true);
    connect(&reconnectTimer_, &QTimer::timeout, this, &IrcConnection::connectToServer);
    joinTimer_.setSingleShot(true);
    connect(&joinTimer_, &QTimer::timeout, this, [this] {
        if (state_ == State::Registered)
            sendLine("JOIN " + options_.channel);
    });
    idleTimer_.setSingleShot(true);
    // One timer serves two purposes. Until the welcome it is the deadline for connecting and
    // registering. Afterwards its first expiry sends a PING and the second gives up: with a
    // timeout of 30 s, a silent server is dropped 240 + 30 = 270 s after its last word.
    connect(&idleTimer_, &QTimer::timeout, this, [this] {
        if (state_ == State::Connecting || state_ == State::Registering || pinged_) {
            onLost(state_ == State::Connecting || state_ == State::Registering
                       ? "no welcome from the server in time"
                       : "the server stopped answering");
            return;
        }
        pinged_ = true;
        sendLine("PING :vellaro");
        idleTimer_.start(options_.timeoutSeconds * 1000);
    });
    closeTimer_.setSingleShot(true);
    connect(&closeTimer_, &QTimer::timeout, this, [this] {
        Say("the server kept the connection " + std::to_string(CloseWaitMs / 1000) +
            " s after our QUIT");
        finishClosing();
    });
}

IrcConnection::~IrcConnection() {
    // The socket, destroyed after this body, says it disconnects: nothing here
    // may answer it then.
    QObject::disconnect(&socket_, nullptr, this, nullptr);
}

void IrcConnection::start() {
    connectToServer();
}

std::optional<std::string> IrcConnection::unavailable() {
    if (state_ != State::Joined)
        return "not in " + options_.channel + " yet";
    if (textBudget() < MinIrcTextBudget)
        return "the channel's name and our address leave no room for text";
    return std::nullopt;
}

// The room depends on our address, so it changes with our nick; handle() emits ready() again when
// that happens.
std::size_t IrcConnection::textBudget() const {
    return PrivmsgTextBudget(source_, options_.channel);
}

void IrcConnection::connectToServer() {
    state_ = State::Connecting;
    inbox_.clear();
    dropping_ = false;
    nick_ = options_.nick;
    nickTries_ = 0;
    pinged_ = false;
    offered_.clear();
    echoes_ = false;
    unechoed_.clear();
    Say("connecting to " + ShownText(options_.host) + " port " + std::to_string(options_.port) +
        (options_.tls ? " with TLS" : ""));
    const QString host = QString::fromStdString(options_.host);
    if (options_.tls)
        socket_.connectToHostEncrypted(host, options_.port);
    else
        socket_.connectToHost(host, options_.port);
    idleTimer_.start(options_.timeoutSeconds * 1000);
}

void IrcConnection::onConnected() {
    Say(options_.tls ? "connected; certificate verified" : "connected");
    state_ = State::Registering;
    // A server without capabilities answers with an unknown command and
    // registers us all the same.
    sendLine("CAP LS 302");
    if (!password_.empty())
        sendLine("PASS :" + password_);
    sendLine("NICK " + nick_);
    sendLine("USER " + options_.nick + " 0 * :Vellaro relay");
}

void IrcConnection::close(const std::string& reason) {
    if (closing_)
        return;
    // Set before QUIT is sent: if sending loses the connection, onLost() then finishes the closing
    // instead of scheduling a reconnect.
    closing_ = true;
    reconnectTimer_.stop();
    joinTimer_.stop();
    idleTimer_.stop();
    if ((state_ != State::Registering && state_ != State::Registered && state_ != State::Joined) ||
        !sendLine("QUIT :" + reason)) {
        finishClosing();
        return;
    }
    socket_.flush();
    // A server answers QUIT by closing the connection.
    closeTimer_.start(CloseWaitMs);
}

void IrcConnection::finishClosing() {
    if (state_ == State::Closed)
        return;
    // The state changes before abort(), which can emit disconnected at once and lead back here
    // through onLost(); the check above then returns, and closed() is emitted once.
    state_ = State::Closed;
    closeTimer_.stop();
    idleTimer_.stop();
    socket_.abort();
    emit closed();
}

void IrcConnection::onLost(const std::string& reason) {
    if (closing_) {
        finishClosing();
        return;
    }
    if (state_ == State::Disconnected)
        return;
    Say("connection lost: " + reason);
    if (state_ == State::Joined)
        emit left("the connection was lost");
    // Must precede abort(), whose disconnected signal would otherwise report the same loss again.
    state_ = State::Disconnected;
    idleTimer_.stop();
    joinTimer_.stop();
    socket_.abort();
    Say("reconnecting in " + std::to_string(backoffSeconds_) + " s");
    reconnectTimer_.start(backoffSeconds_ * 1000);
    // The waits run 1, 2, 4, 8, 16, 32, then 60 s each time, until a 001 sets them back to 1.
    backoffSeconds_ = std::min(backoffSeconds_ * 2, MaxBackoffSeconds);
}

void IrcConnection::onReadyRead() {
    inbox_ += socket_.readAll();
    // Before the welcome, incoming data does not extend the deadline, so a server that talks but
    // never registers us still times out. Afterwards any data, not just a PONG, counts as a sign
    // of life.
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
        // After our QUIT there is nothing more to answer.
        if (closing_)
            continue;
        if (const auto message = ParseIrcMessage(line.toStdString()))
            handle(*message);
        // Handling a line can end the connection; what is left in inbox_ belongs to it and must
        // not be acted on.
        if (state_ == State::Disconnected || state_ == State::Closed)
            return;
    }
    // Complete lines are gone by now, so this measures just the unfinished one.
    if (inbox_.size() > MaxInbox) {
        // Read to the end of the line and forget it; the lines after it count.
        if (!dropping_)
            Say("the server sent a line of more than " + std::to_string(MaxInbox / 1024) +
                " KiB; dropping it");
        dropping_ = true;
        inbox_.clear();
    }
}

void IrcConnection::handle(const IrcMessage& message) {
    const std::string& command = message.command;
    const auto param = [&](std::size_t i) {
        return i < message.params.size() ? message.params[i] : std::string();
    };
    const bool fromUs = SameIrcName(PrefixNick(message.prefix), nick_);

    if (command == "PING") {
        sendLine("PONG :" + param(0));
    } else if (command == "CAP") {
        onCap(message);
    } else if (command == "PRIVMSG" && fromUs && SameIrcName(param(0), options_.channel)) {
        onEcho(param(1));
    } else if (isSendRefusal(command) && SameIrcName(param(1), options_.channel)) {
        // The refused text gets no echo.
        if (!unechoed_.empty())
            unechoed_.pop_front();
        emit refused(lastParam(message));
    } else if (command == "001") {
        nick_ = param(0);
        state_ = State::Registered;
        backoffSeconds_ = 1;
        pinged_ = false;
        idleTimer_.start(IdleTimeoutMs);
        Say("registered as " + ShownText(nick_));
        sendLine("JOIN " + options_.channel);
    } else if (command == "433" && state_ == State::Registering) {
        if (++nickTries_ > 3) {
            onLost("the nickname " + options_.nick + " is in use");
            return;
        }
        Say("the nickname " + nick_ + " is in use; trying " + nick_ + "_");
        nick_ += "_";
        sendLine("NICK " + nick_);
    } else if (command == "432" && state_ == State::Registering) {
        emit fatal("the server refuses the nickname " + ShownText(nick_) + ": " +
                   lastParam(message));
    } else if (command == "JOIN" && fromUs && SameIrcName(param(0), options_.channel)) {
        state_ = State::Joined;
        source_ = message.prefix;
        Say("joined " + options_.channel + " as " + ShownText(source_));
        emit ready();
    } else if (command == "NICK" && fromUs) {
        const std::string newNick = param(0);
        source_ = newNick + message.prefix.substr(PrefixNick(message.prefix).size());
        nick_ = newNick;
        if (state_ == State::Joined)
            emit ready();
    } else if ((command == "KICK" && SameIrcName(param(1), nick_) &&
                SameIrcName(param(0), options_.channel)) ||
               (command == "PART" && fromUs && SameIrcName(param(0), options_.channel))) {
        if (state_ == State::Joined) {
            unechoed_.clear();
            emit left((command == "KICK" ? "kicked: " : "parted: ") + lastParam(message));
            state_ = State::Registered;
            joinTimer_.start(RejoinMs);
        }
    } else if (isJoinFailure(command) && state_ == State::Registered) {
        Say("cannot join " + options_.channel + ": " + lastParam(message) + "; trying again in " +
            std::to_string(RejoinMs / 1000) + " s");
        joinTimer_.start(RejoinMs);
    } else if (command == "ERROR" ||
               (command.size() == 3 && (command[0] == '4' || command[0] == '5'))) {
        Say("server: " + lastParam(message));
    }
}

void IrcConnection::onCap(const IrcMessage& message) {
    const auto param = [&](std::size_t i) {
        return i < message.params.size() ? message.params[i] : std::string();
    };
    if (state_ != State::Registering)
        return;
    const std::string& sub = param(1);
    if (sub == "LS") {
        // "CAP * LS * :..." says that more lines follow.
        const bool more = message.params.size() > 3 && param(2) == "*";
        offered_ += ' ' + message.params.back();
        if (more)
            return;
        if (listsCapability(offered_, "echo-message"))
            sendLine("CAP REQ :echo-message");
        else
            sendLine("CAP END");
    } else if (sub == "ACK" || sub == "NAK") {
        echoes_ = sub == "ACK" && listsCapability(message.params.back(), "echo-message");
        sendLine("CAP END");
    }
}

void IrcConnection::onEcho(const std::string& text) {
    if (!echoes_)
        return;
    // Texts are echoed in the order sent; one without an echo (dropped by
    // the server unsaid) is passed over.
    const auto sent = std::find(unechoed_.begin(), unechoed_.end(), text);
    if (sent != unechoed_.end()) {
        unechoed_.erase(unechoed_.begin(), sent + 1);
        return;
    }
    unechoed_.clear();
    emit altered();
}

bool IrcConnection::sendLine(std::string line) {
    // Whatever the source of a parameter, it cannot start a command of its own.
    if (!IsSafeIrcText(line) || line.size() + 2 > IrcLineLimit)
        return true;
    line += "\r\n";
    if (!write(line))
        return false;
    // The size includes CR LF, so bytes on the wire are counted.
    emit sentOther(line.size());
    return true;
}

bool IrcConnection::sendText(const std::string& text) {
    const std::string line = PrivmsgLine(options_.channel, text);
    if (!IsSafeIrcText(text) || line.size() > IrcLineLimit)
        return true;
    if (!write(line))
        return false;
    if (echoes_) {
        unechoed_.push_back(text);
        if (unechoed_.size() > MaxUnechoed)
            unechoed_.pop_front();
    }
    return true;
}

bool IrcConnection::write(const std::string& wire) {
    if (state_ == State::Disconnected || state_ == State::Closed)
        return false;
    // Under TLS, data waits in two places: not yet encrypted, and encrypted but not yet taken by
    // the system.
    const auto unsent = [this] { return socket_.bytesToWrite() + socket_.encryptedBytesToWrite(); };
    if (unsent() + qint64(wire.size()) > MaxOutbox) {
        socket_.flush(); // hand the system whatever it takes now
        if (unsent() + qint64(wire.size()) > MaxOutbox) {
            onLost("the server stopped reading; " + std::to_string(MaxOutbox / 1024) +
                   " KiB wait to be sent");
            return false;
        }
    }
    // True means queued in the socket, not delivered.
    socket_.write(wire.data(), qint64(wire.size()));
    return true;
}

} // namespace vellaro
