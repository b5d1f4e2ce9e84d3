// Playing the picture to the IRC client: the delay field and "Play !".

#include "ui/Unit1.h"

#include "picture/Bounds.h"
#include "platform/Cp1252.h"
#include "platform/Messages.h"
#include "settings/Settings.h"
#include "textfile/ColorTextWriter.h"
#include "ui/unit3.h"

#include <QLineEdit>
#include <QPushButton>

namespace vellaro {

namespace {

// The field's text in the 8-bit code page. A character the code page lacks
// becomes "?", as it does when an edit field's text is read as ANSI text.
std::string AnsiText(const QString& text) {
    std::string bytes;
    for (const char32_t ch : text.toUcs4())
        bytes += char(UnicodeToCp1252(ch).value_or('?'));
    return bytes;
}

// Closes the link and takes the hourglass off the button when Play ends,
// whichever way it ends: also when the writer raises an error part-way, so
// that no conversation stays open behind the error box.
class PlayEnding {
public:
    explicit PlayEnding(TfrmPrincipal& form) : form_(form) {}
    PlayEnding(const PlayEnding&) = delete;
    PlayEnding& operator=(const PlayEnding&) = delete;
    ~PlayEnding() {
        form_.DdeClientConv1.closeLink();
        form_.pbPlay->unsetCursor();
    }

private:
    TfrmPrincipal& form_;
};

} // namespace

void TfrmPrincipal::dfDelayChange() {
    Delay = AnsiText(dfDelay->text());
}

void TfrmPrincipal::pbPlayClick() {
    HideCursor();
    if (SmartSel)
        FindContentBounds();
    else if (dlgSelection->exec() != QDialog::Accepted)
        return;

    pbPlay->setCursor(Qt::WaitCursor);
    const PlayEnding ending(*this);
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
