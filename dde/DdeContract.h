#pragma once

#include <cstdint>

namespace vellaro::dde {

// The names and values of a DDE conversation carried over the D-Bus session
// bus. They are the whole contract between a client and a server: any program
// that owns the bus name of a service and answers these methods can be poked.

// A server for service S owns BusNamePrefix + the escaped S (see DdeBusName).
inline constexpr const char* BusNamePrefix = "org.vellaro.dde.";
inline constexpr const char* ObjectPath = "/org/vellaro/dde";
inline constexpr const char* Interface = "org.vellaro.Dde";

// Connect(s topic) -> (u conversation)
inline constexpr const char* ConnectMethod = "Connect";
// Poke(u conversation, s topic, s item, u format, ay data) -> ()
inline constexpr const char* PokeMethod = "Poke";
// Disconnect(u conversation) -> ()
inline constexpr const char* DisconnectMethod = "Disconnect";

// The refusals a server answers with; any error reply counts as one.
inline constexpr const char* NoSuchTopicError = "org.vellaro.Dde.Error.NoSuchTopic";
inline constexpr const char* NoConversationError = "org.vellaro.Dde.Error.NoConversation";
inline constexpr const char* RefusedError = "org.vellaro.Dde.Error.Refused";

// The clipboard format of text in the Windows ANSI code page, ended by a zero byte.
inline constexpr std::uint32_t CfText = 1;

// How long a client waits for the answer to a poke.
inline constexpr int DefaultTimeoutMs = 10000;
// How long a client waits for the answer to Connect, which a server gives at
// once: a hung one costs the user this and not a poke's time-out besides.
inline constexpr int ConnectTimeoutMs = 3000;

} // namespace vellaro::dde
