// vellaro: the editor.

#include <cstdio>
#include <string_view>

#include <QApplication>
#include <QIcon>

#include "Version.h"
#include "dde/QtMessages.h"
#include "ui/Forms.h"
#include "ui/KeepOnSignals.h"
#include "ui/ProgramIcon.h"
#include "ui/Unit1.h"

using namespace vellaro;

namespace {

const char* const Usage =
    "Usage: vellaro [QT-OPTION]...\n"
    "\n"
    "Edits colour text pictures for IRC channels: 80 x 50 cells, each with a\n"
    "Windows-1252 character and a foreground and background colour out of 16.\n"
    "The settings (VELLRO.INI), the start-up picture \"intro\" and the play file\n"
    "(~vellro.tmp) are in the directory it is started from: the home directory\n"
    "when it is started from the desktop's menu.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "Any other argument goes to Qt, which takes its own options, such as\n"
    "-platform NAME and -display DISPLAY, and leaves the rest unused.\n";

} // namespace

int main(int argc, char** argv) {
    // Comes before QApplication is built, as its constructor can already print messages, for
    // instance about a display it cannot open.
    ShowQtMessagesEscaped("vellaro");
    // Read before Qt opens the display, so that they answer without one.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Looks at each argument in turn, so the option counts after Qt's own ones too: "-platform
        // offscreen --version" prints the version. Of the two options, the first one given
        // decides.
        if (argument == "--help" || argument == "--version") {
            std::fputs(argument == "--help" ? Usage : "vellaro " VELLARO_VERSION "\n", stdout);
            // fputs may only fill the buffer; the flush brings out a write error, such as a full
            // disk, as exit status 1.
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
    }

    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("vellaro"));
    QApplication::setWindowIcon(QIcon(PaletteIcon()));
    InitApplication();
    CreateForms();
    KeepPictureOnEndingSignals(app);
    frmPrincipal->show();
    const int exitCode = QApplication::exec();
    // Runs while app still exists, since widgets must not outlive their QApplication; that is why
    // exec's result is held in a variable until afterwards.
    DestroyForms();
    return exitCode;
}
