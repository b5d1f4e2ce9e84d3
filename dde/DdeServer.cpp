#include "dde/DdeServer.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>

#include "dde/DdeBusName.h"
#include "dde/DdeContract.h"
#include "platform/AsciiText.h"
#include "platform/ShownText.h"

namespace vellaro {

using namespace Qt::StringLiterals;

// The class info below needs a string literal and cannot name the contract's constant, so a change
// to one alone must stop the build.
static_assert(std::string_view(dde::Interface) == "org.vellaro.Dde",
              "the exported interface must be the contract's");

namespace {

// More than a client ever needs at once (the editor holds one), so that a
// client that never disconnects cannot make the server grow.
constexpr std::size_t MaxConversationsPerClient = 64;
// And in all, so that many clients cannot either.
constexpr std::size_t MaxConversations = 1024;

} // namespace

// The object exported on the bus; its slots are the methods of the contract.
// Each method takes the same time however many conversations are open.
class DdeServerObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vellaro.Dde")
public:
    DdeServerObject(QStringList topics, DdeServer::PokeHandler onPoke)
        : topics_(std::move(topics)), onPoke_(std::move(onPoke)) {
        // A client that leaves the bus ends its conversations. Every client's
        // departure is heard, from before its first Connect: a watch set up
        // by that Connect could come after a quick client had left already,
        // and its conversations would be held for ever.
        QDBusConnection::sessionBus().connect(
            u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s, u"org.freedesktop.DBus"_s,
            u"NameOwnerChanged"_s, this, SLOT(onNameOwnerChanged(QString, QString, QString)));
    }

public slots:
    uint Connect(const QString& topic) {
        const auto offered = std::find_if(topics_.cbegin(), topics_.cend(), [&](const QString& t) {
            return SameAsciiText(t.toStdString(), topic.toStdString());
        });
        if (offered == topics_.cend()) {
            sendErrorReply(QLatin1String(dde::NoSuchTopicError),
                           u"Topic not offered: "_s +
                               QString::fromStdString(ShownText(topic.toStdString())));
            return 0;
        }
        const QString client = message().service();
        std::vector<uint>& held = byClient_[client];
        if (held.size() >= MaxConversationsPerClient || conversations_.size() >= MaxConversations) {
            if (held.empty())
                byClient_.erase(client);
            sendErrorReply(QDBusError::LimitsExceeded, u"Too many conversations open"_s);
            return 0;
        }
        // The next number that no open conversation has; never 0.
        do
            ++lastId_;
        while (lastId_ == 0 || conversations_.contains(lastId_));
        conversations_.emplace(lastId_, Conversation{client, *offered});
        held.push_back(lastId_);
        return lastId_;
    }

    void Poke(uint conversation, const QString& topic, const QString& item, uint format,
              const QByteArray& data) {
        const Conversation* open = find(conversation);
        // The topic is sent again with each poke and must match the one the conversation was
        // opened on, but for ASCII case.
        if (!open || !SameAsciiText(open->topic.toStdString(), topic.toStdString())) {
            sendErrorReply(QLatin1String(dde::NoConversationError), u"No such conversation"_s);
            return;
        }
        // Without a refusal nothing is sent here: the slot's normal return becomes the empty reply
        // that acknowledges the poke.
        if (const auto refusal = onPoke_(DdePoke{open->topic, item, format, data}))
            sendErrorReply(QLatin1String(dde::RefusedError), *refusal);
    }

    void Disconnect(uint conversation) {
        if (!find(conversation))
            return;
        const QString client = message().service();
        conversations_.erase(conversation);
        const auto held = byClient_.find(client);
        std::erase(held->second, conversation);
        if (held->second.empty())
            byClient_.erase(held);
    }

private slots:
    // Not a method of the contract: only public slots are exported.
    void onNameOwnerChanged(const QString& name, const QString&, const QString& newOwner) {
        if (!newOwner.isEmpty())
            return;
        const auto held = byClient_.find(name);
        if (held == byClient_.end())
            return;
        for (const uint conversation : held->second)
            conversations_.erase(conversation);
        byClient_.erase(held);
    }

private:
    struct Conversation {
        QString client; // the unique bus name of the client
        QString topic;
    };

    // The caller's own conversation of that number.
    const Conversation* find(uint conversation) const {
        const auto it = conversations_.find(conversation);
        return it != conversations_.end() && it->second.client == message().service() ? &it->second
                                                                                      : nullptr;
    }

    QStringList topics_;
    DdeServer::PokeHandler onPoke_;
    std::unordered_map<uint, Conversation> conversations_;
    // The numbers of each client's conversations, at most 64.
    std::unordered_map<QString, std::vector<uint>> byClient_;
    uint lastId_ = 0;
};

DdeServer::DdeServer(QStringList topics, PokeHandler onPoke, QObject* parent)
    : QObject(parent),
      object_(std::make_unique<DdeServerObject>(std::move(topics), std::move(onPoke))) {}

DdeServer::~DdeServer() {
    stop();
}

// Does nothing unless start has succeeded, so it may be called repeatedly and again from the
// destructor.
void DdeServer::stop() {
    if (busName_.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(busName_);
    bus.unregisterObject(QLatin1String(dde::ObjectPath));
    busName_.clear();
}

std::optional<QString> DdeServer::start(const std::string& service) {
    const auto name = DdeBusName(service);
    if (!name)
        return u"\""_s + QString::fromStdString(service) + u"\" cannot be a DDE service name"_s;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return u"no D-Bus session bus: "_s + bus.lastError().message();
    // The object goes on the bus before the name is claimed, so a client that finds the name also
    // finds the object behind it.
    if (!bus.registerObject(QLatin1String(dde::ObjectPath), object_.get(),
                            QDBusConnection::ExportAllSlots))
        return u"cannot register the DDE object on the session bus"_s;
    const QString busName = QString::fromStdString(*name);
    if (!bus.registerService(busName)) {
        // Takes the object off again, so that a failed start leaves nothing exported and a later
        // one can register the same path.
        bus.unregisterObject(QLatin1String(dde::ObjectPath));
        return busName + u" is served by another program already"_s;
    }
    // Set only once both registrations hold, since stop relies on it to know that there is
    // something to undo.
    busName_ = busName;
    return std::nullopt;
}

} // namespace vellaro

#include "DdeServer.moc"
