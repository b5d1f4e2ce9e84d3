#include "RelayLog.h"

#include <cstdio>

namespace vellaro {

void Say(const QString& text) {
    std::fprintf(stderr, "vellaro-relay: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

QString LogText(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

} // namespace vellaro
