// vellaro: the editor.

#include <QApplication>
#include <QIcon>

#include "dde/QtMessages.h"
#include "ui/Forms.h"
#include "ui/KeepOnSignals.h"
#include "ui/ProgramIcon.h"
#include "ui/Unit1.h"

using namespace vellaro;

int main(int argc, char** argv) {
    ShowQtMessagesEscaped("vellaro");
    // Qt's own options (-platform and the like) are all the program takes.
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("vellaro"));
    QApplication::setWindowIcon(QIcon(PaletteIcon()));
    InitApplication();
    CreateForms();
    KeepPictureOnEndingSignals(app);
    frmPrincipal->show();
    const int exitCode = QApplication::exec();
    DestroyForms();
    return exitCode;
}
