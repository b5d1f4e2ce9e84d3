#pragma once

#include <QString>

#include <string_view>

namespace vellaro {

// Says on stderr what the relay does, a line at a time.
void Say(const QString& text);

// Bytes that should be UTF-8, as text for the log.
QString LogText(std::string_view bytes);

} // namespace vellaro
