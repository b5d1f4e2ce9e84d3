// vellaro: the editor.

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include "picture/Palette.h"
#include "ui/Forms.h"
#include "ui/Unit1.h"

using namespace vellaro;

namespace {

// The sixteen palette colours in a 4 x 4 square, as the installed icon
// draws them; drawn here, as Qt may lack the means to read the SVG.
QIcon drawnIcon() {
    QPixmap pixmap(32, 32);
    {
        QPainter painter(&pixmap);
        for (int index = 0; index < 16; ++index)
            painter.fillRect(index % 4 * 8, index / 4 * 8, 8, 8,
                             QColor::fromRgb(QRgb(Palette[index])));
    }
    return QIcon(pixmap);
}

} // namespace

int main(int argc, char** argv) {
    // Qt's own options (-platform and the like) are all the program takes.
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("vellaro"));
    QApplication::setWindowIcon(drawnIcon());
    InitApplication();
    CreateForms();
    frmPrincipal->show();
    const int exitCode = QApplication::exec();
    DestroyForms();
    return exitCode;
}
