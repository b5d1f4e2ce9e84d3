// The measure for the editor's memory: a Qt Widgets program that shows one
// empty window of the editor's size and waits.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(620, 460);
    window.show();
    return QApplication::exec();
}
