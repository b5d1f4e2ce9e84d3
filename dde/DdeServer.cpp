/*
 * Serves DDE conversations through an object exported on the session bus. Connect checks the topic
 * and hands out a number, which Poke and Disconnect then look up together with the caller's bus
 * name, so a number works only for the client that got it. Conversations end on Disconnect or when
 * their client leaves the bus. DdeServer owns the object and puts it on the bus or takes it off; a
 * non-empty busName_ marks that it is serving.
 */
#include "dde/DdeServer.h"

#include "dde/DdeBusName.h"
#include "dde/DdeContract.h"
#include "platform/AsciiText.h"
#include "platform/ShownText.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusServiceWatcher>

#include <algorithm>
#include <map>
#include <string_view>

namespace vellaro {

using namespace Qt::StringLiterals;

// The class info below needs a string literal and cannot name the contract's constant, so a change
// to one alone must stop the build.
static_assert(std::string_view(dde::Interface) == "org.vellaro.Dde",
              "the exported interface must be the contract's");

namespace {

// More than a client ever needs at once (the editor holds one), so that a
// client that never disconnects cannot make the server grow.
constexpr std::ptrdiff_t MaxConversationsPerClient = 64;

} // namespace

// The object exported on the bus; its slots are the methods of the contract.
class DdeServerObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vellaro.Dde")
public:
    DdeServerObject(QStringList topics, DdeServer::PokeHandler onPoke)
        : topics_(std::move(topics)), onPoke_(std::move(onPoke)),
          watcher_(QString(), QDBusConnection::sessionBus(),
                   QDBusServiceWatcher::WatchForUnregistration) {
        // A client that leaves the bus ends its conversations.
        connect(&watcher_, &QDBusServiceWatcher::serviceUnregistered, this,
                [this](const QString& client) {
                    std::erase_if(conversations_,
                                  [&](const auto& entry) { return entry.second.client == client; });
                    watcher_.removeWatchedService(client);
                });
    }

public slots:
    uint Connect(const QString& topic) {
        const auto offered = std::find_if(topics_.cbegin(), topics_.cend(), [&](const QString& t) {
            return SameAsciiText(t.toStdString(), topic.toStdString());
        });
        // The error reply is the whole answer; the 0 returned after it is not sent as a second
        // one.
        if (offered == topics_.cend()) {
            sendErrorReply(QLatin1String(dde::NoSuchTopicError),
                           u"Topic not offered: "_s +
                               QString::fromStdString(ShownText(topic.toStdString())));
            return 0;
        }
        const QString client = message().service();
        // With 63 conversations open a client still gets its 64th; the next request is refused
        // until it ends one.
        if (std::count_if(conversations_.cbegin(), conversations_.cend(), [&](const auto& entry) {
                return entry.second.client == client;
            }) >= MaxConversationsPerClient) {
            sendErrorReply(QDBusError::LimitsExceeded, u"Too many conversations open"_s);
            return 0;
        }
        // 0 means no conversation to the client, so the count skips it when it wraps: 4294967295
        // is followed by 1.
        if (++lastId_ == 0)
            ++lastId_;
        // Keeps the topic as the server spells it, so the poke handler sees that spelling whatever
        // case the client used.
        conversations_[lastId_] = Conversation{client, *offered};
        watcher_.addWatchedService(client);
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

    // An unknown number, or another client's, is ignored without an error. The client stays
    // watched, as it may hold other conversations.
    void Disconnect(uint conversation) {
        if (find(conversation))
            conversations_.erase(conversation);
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
    QDBusServiceWatcher watcher_;
    std::map<uint, Conversation> conversations_;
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
