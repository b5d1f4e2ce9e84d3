#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "relay/ClientRefusal.h"

namespace vellaro {

// HexChat's remote control on the D-Bus session bus, as its D-Bus plugin
// serves it: a client asks the manager for an object of its own, which lives
// while the client stays on the bus, and calls the plugin interface on it.
namespace hexchat {
inline constexpr const char* Service = "org.hexchat.service";
inline constexpr const char* ManagerPath = "/org/hexchat/Remote";
inline constexpr const char* ManagerInterface = "org.hexchat.connection";
// Connect(s filename, s name, s description, s version) -> (o path)
inline constexpr const char* ConnectMethod = "Connect";
inline constexpr const char* PluginInterface = "org.hexchat.plugin";
// FindContext(s server, s channel) -> (u context): 0 when HexChat is not in
// that channel (older ones answer with an error); an empty server means any.
inline constexpr const char* FindContextMethod = "FindContext";
// SetContext(u context) -> (b found)
inline constexpr const char* SetContextMethod = "SetContext";
// Command(s command), run as if typed in the context's window without "/".
inline constexpr const char* CommandMethod = "Command";
// GetInfo(s id) -> (s info)
inline constexpr const char* GetInfoMethod = "GetInfo";
} // namespace hexchat

// The command that has HexChat say text in the channel of its context as the
// user's message: its argument is never taken for a command.
std::string HexchatSayCommand(std::string_view text);

// The most bytes of text that HexChat sends in one message to channel for a
// user of nickBytes: 512 less its frame and, as when it does not know its
// own host yet, 74 bytes for the user and host.
std::size_t HexchatSayLimit(std::size_t nickBytes, std::string_view channel);

// HexChat has no owner of its bus name on this session bus.
ClientRefusal HexchatNotRunningRefusal();

// HexChat is not in channel (on network, when not empty).
ClientRefusal HexchatNotJoinedRefusal(std::string_view network, std::string_view channel);

// A call to HexChat failed: what D-Bus said.
ClientRefusal HexchatCallRefusal(std::string_view what, std::string_view error);

} // namespace vellaro
