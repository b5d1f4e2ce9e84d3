// The measure for the editor: a Qt Widgets program that shows one empty
// window of the editor's size and waits; with "--first-paint" it ends once
// the window has been painted, saying so on standard output.

#include <cstring>

#include <QApplication>
#include <QWidget>

#include "FirstPaint.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vellaro::bench::FirstPaint watcher;
    QWidget window;
    window.setFixedSize(620, 460);
    if (argc > 1 && std::strcmp(argv[1], "--first-paint") == 0)
        window.installEventFilter(&watcher);
    window.show();
    return QApplication::exec();
}
