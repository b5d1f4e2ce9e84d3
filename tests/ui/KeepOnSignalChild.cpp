// A main window that SIGTERM or SIGHUP ends, for the kept-pictures tests:
// started in a directory of its own, it puts one character into the picture,
// prints "ready" and runs until a signal comes.

#include <cstdio>

#include <QApplication>

#include "picture/Picture.h"
#include "ui/Forms.h"
#include "ui/KeepOnSignals.h"

using namespace vellaro;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InitApplication();
    CreateForms();
    KeepPictureOnEndingSignals(app);
    SetCell(3, 3, 0, 15, 'k');
    std::puts("ready");
    std::fflush(stdout);
    return QApplication::exec();
}
