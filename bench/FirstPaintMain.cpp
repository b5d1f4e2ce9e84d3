// Starts as the editor does and ends once its main window has been painted
// for the first time, saying so on standard output: the benchmark times a
// cold start from outside the process.

#include "FirstPaint.h"

#include <QApplication>
#include <QIcon>

#include "ui/Forms.h"
#include "ui/ProgramIcon.h"
#include "ui/Unit1.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vellaro::bench::FirstPaint watcher;
    // As the program's entry does.
    QGuiApplication::setDesktopFileName(QStringLiteral("vellaro"));
    QApplication::setWindowIcon(QIcon(vellaro::PaletteIcon()));
    vellaro::InitApplication();
    vellaro::CreateForms();
    vellaro::frmPrincipal->installEventFilter(&watcher);
    vellaro::frmPrincipal->show();
    return QApplication::exec();
}
