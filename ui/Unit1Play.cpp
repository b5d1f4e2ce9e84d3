// Playing the picture to the IRC client: the delay field and "Play !".

#include "ui/Unit1.h"

#include "platform/Messages.h"
#include "settings/Settings.h"
#include "textfile/ColorTextWriter.h"
#include "ui/Hourglass.h"
#include "ui/WriteArea.h"
#include "widgets/Cp1252Text.h"

#include <QLineEdit>
#include <QPushButton>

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
        ShowErrorMessage("DDE link to mIRC service not opened.");
        return;
    }
    const std::string playFile = PlayFileName();
    if (!WritePictureText(playFile))
        return;
    // Sized to the text: a long start directory is sent whole, never cut.
    const std::string command = "/play " + playFile + " " + Delay.str();
    if (!DdeClientConv1.pokeData(" ", command))
        ShowErrorMessage("Data not transfered.");
}

} // namespace vellaro
