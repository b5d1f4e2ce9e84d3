#include "dde/QtMessages.h"

#include <cstdio>
#include <string>

#include <QString>
#include <QtGlobal>

#include "platform/ShownText.h"

namespace vellaro {

namespace {

// Longer than a log's outside text: a message of Qt's holds its own words too.
constexpr std::size_t MaxQtMessageBytes = 1000;

const char* programName = "";

void writeShown(QtMsgType, const QMessageLogContext&, const QString& message) {
    const std::string shown = ShownText(message.toStdString(), MaxQtMessageBytes);
    std::fprintf(stderr, "%s: %s\n", programName, shown.c_str());
    std::fflush(stderr);
}

} // namespace

void ShowQtMessagesEscaped(const char* program) {
    programName = program;
    qInstallMessageHandler(writeShown);
}

} // namespace vellaro
