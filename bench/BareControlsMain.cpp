// The main window's Qt controls, bare, in a program of their own: what Qt
// itself costs a process that shows them. It waits, or with "--first-paint"
// ends once they have been painted, saying so on standard output.

#include "BareControls.h"

#include <cstring>

#include <QApplication>

#include "FirstPaint.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vellaro::bench::FirstPaint watcher;
    const std::unique_ptr<QWidget> window = vellaro::bench::BareControls();
    if (argc > 1 && std::strcmp(argv[1], "--first-paint") == 0)
        window->installEventFilter(&watcher);
    window->show();
    return QApplication::exec();
}
