#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

namespace vellaro {

// One poke as a server receives it.
struct DdePoke {
    QString topic;
    QString item;
    std::uint32_t format = 0; // dde::CfText for text
    QByteArray data;          // as sent; CF_TEXT ends with a zero byte
};

class DdeServerObject;

// The server end of DDE conversations for one service on the D-Bus session
// bus (see DdeContract.h): it accepts connections on the topics it offers and
// hands each poke to a handler, whose answer goes back to the client. Serves
// until destroyed; the caller runs the event loop.
class DdeServer : public QObject {
    Q_OBJECT
public:
    // The answer to a poke: nothing acknowledges it, a text refuses it and
    // says why. Runs while the client waits, so it must be quick.
    using PokeHandler = std::function<std::optional<QString>(const DdePoke&)>;

    // Topics compare without regard to ASCII case.
    DdeServer(QStringList topics, PokeHandler onPoke, QObject* parent = nullptr);
    ~DdeServer() override;

    // Starts serving service; the reason when it cannot: its name cannot form a
    // bus name, there is no session bus, or another program serves it already.
    std::optional<QString> start(const std::string& service);

    // Serves no longer: the bus name is free for another program at once.
    void stop();

    // The bus name owned while serving; empty otherwise.
    const QString& busName() const { return busName_; }

private:
    std::unique_ptr<DdeServerObject> object_;
    QString busName_;
};

} // namespace vellaro
