#pragma once

namespace vellaro {

// The control bytes of IRC formatting, as IRC clients read them. The colour
// text format stores its colours with the same colour byte and reset byte.

// Followed by up to two digits of the foreground and, after a comma, up to
// two of the background; alone, it ends the colours.
inline constexpr char IrcColorByte = '\x03';
// Followed by six hex digits of the foreground and, after a comma, six of
// the background, in the clients that read it.
inline constexpr char IrcHexColorByte = '\x04';
// Ends every formatting and colour.
inline constexpr char IrcResetByte = '\x0f';

// Each switches its formatting on, or off again.
inline constexpr char IrcBoldByte = '\x02';
inline constexpr char IrcItalicByte = '\x1d';
inline constexpr char IrcUnderlineByte = '\x1f';
inline constexpr char IrcStrikeByte = '\x1e';
inline constexpr char IrcMonospaceByte = '\x11';
inline constexpr char IrcReverseByte = '\x16';

} // namespace vellaro
