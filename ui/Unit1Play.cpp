// Playing the picture to the IRC client: the delay field and "Play !".

#include "ui/Unit1.h"

#include <cstdio>

#include <QLineEdit>
#include <QPushButton>

#include "platform/Cp1252.h"
#include "platform/Messages.h"
#include "platform/ShownText.h"
#include "settings/Settings.h"
#include "textfile/ColorTextWriter.h"
#include "ui/Hourglass.h"
#include "ui/WriteArea.h"
#include "widgets/Cp1252Text.h"

namespace vellaro {

namespace {

// Closes the link when Play ends, whichever way it ends: also when the writer
// raises an error part-way, so that no conversation stays open behind the
// error box.
class LinkClosing {
public:
    explicit LinkClosing(DdeClientConv& link) : link_(link) {}
    LinkClosing(const LinkClosing&) = delete;
    LinkClosing& operator=(const LinkClosing&) = delete;
    ~LinkClosing() { link_.closeLink(); }

private:
    DdeClientConv& link_;
};

// The service as the messages name it: quoted, made safe to show.
std::string shownService(const std::string& service) {
    return "Service \"" + ShownText(Cp1252ToUtf8(service)) + "\"";
}

std::string inTime(int timeoutMs) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", timeoutMs / 1000.0);
    return " did not answer in time (" + std::string(seconds) + " s).";
}

// What is known of why the conversation could not be made.
std::string linkFailure(const DdeClientConv& link) {
    const std::string service = shownService(link.ddeService());
    const DdeFailure& failure = link.failure();
    switch (failure.cause) {
    case DdeFailure::Cause::BadName:
        return service + ": no program can serve this name.";
    case DdeFailure::Cause::NoBus:
        return service + ": there is no D-Bus session bus to reach it.";
    case DdeFailure::Cause::Refused:
        return service + " refused the conversation: " + ShownText(failure.reason);
    case DdeFailure::Cause::NoAnswer:
        return service + inTime(link.connectTimeout());
    default:
        return service + ": no program serves it (start vellaro-relay, see man vellaro-relay).";
    }
}

// What is known of why the poke was not taken.
std::string pokeFailure(const DdeClientConv& link) {
    const std::string service = shownService(link.ddeService());
    const DdeFailure& failure = link.failure();
    switch (failure.cause) {
    case DdeFailure::Cause::Refused:
        return failure.reason.empty() ? service + " refused it."
                                      : service + " refused it: " + ShownText(failure.reason);
    case DdeFailure::Cause::NoAnswer:
        return service + inTime(link.timeout());
    default:
        return service + " is no longer there.";
    }
}

} // namespace

void TfrmPrincipal::dfDelayChange() {
    Delay = QStringToCp1252(dfDelay->text());
}

void TfrmPrincipal::pbPlayClick() {
    HideCursor();
    if (!ChooseWriteArea())
        return;

    // Destroyed in reverse: the link closes before the hourglass goes.
    const Hourglass hourglass(*pbPlay);
    const LinkClosing closing(DdeClientConv1);
    DdeClientConv1.setLink(DDEServ, "command");
    if (!DdeClientConv1.openLink()) {
        ShowErrorMessage("DDE link to mIRC service not opened.", linkFailure(DdeClientConv1));
        return;
    }
    const std::string playFile = PlayFileName();
    if (!WritePictureText(playFile))
        return;
    // Sized to the text: a long start directory is sent whole, never cut.
    const std::string command = "/play " + playFile + " " + Delay.str();
    if (!DdeClientConv1.pokeData(" ", command))
        ShowErrorMessage("Data not transfered.", pokeFailure(DdeClientConv1));
}

} // namespace vellaro
