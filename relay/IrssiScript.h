#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "relay/ClientRefusal.h"

namespace vellaro {

// What the relay and irssi's script (clients/irssi/vellaro.pl) say to each
// other over the script's UNIX socket, one line each way:
//   "check NETWORK CHANNEL"      whether irssi is in CHANNEL
//   "say NETWORK CHANNEL TEXT"   say TEXT there as the user's own message
// NETWORK is irssi's tag of a network, or "*" for the one network where irssi
// is in CHANNEL. The script answers "ok", or "refused " and the reason.

// The socket's name in irssi's home directory.
inline constexpr const char* IrssiSocketName = "vellaro.sock";

// The socket of an irssi started without --home: ~/.irssi/vellaro.sock.
std::string DefaultIrssiSocket(const std::string& home);

// A request line, LF included; network empty for any.
std::string IrssiCheckRequest(std::string_view network, std::string_view channel);
std::string IrssiSayRequest(std::string_view network, std::string_view channel,
                            std::string_view text);

// What an answer line (without its LF) means: nothing when it is "ok".
std::optional<ClientRefusal> IrssiAnswerRefusal(std::string_view answer);

// Why the socket at path cannot be reached, from the errno of connecting.
ClientRefusal IrssiSocketRefusal(const std::string& path, int error);

// When the script does not answer in time.
ClientRefusal IrssiSilentRefusal(const std::string& path);

} // namespace vellaro
