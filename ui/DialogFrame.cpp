#include "ui/DialogFrame.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

#include "ui/FormFont.h"

namespace vellaro {

void SetUpDialogFrame(QDialog& dialog, int width, int height) {
    dialog.setFixedSize(width, height);
    dialog.setFont(FormFont());
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // An explicit place: Qt would otherwise centre it over its parent.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
}

} // namespace vellaro
