#include "PngOutput.h"

#include "picture/Picture.h"
#include "platform/Messages.h"
#include "platform/ReplacingFile.h"
#include "widgets/CellPainter.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLoggingCategory>
#include <memory>

namespace vellaro {

namespace {

// Fonts need a QGuiApplication; the offscreen platform lets the converter
// draw without a display.
std::unique_ptr<QGuiApplication> startGui() {
    if (QGuiApplication::instance())
        return nullptr;
    // Qt's notes about the session (no runtime directory and the like) are
    // not the converter's to report.
    QLoggingCategory::setFilterRules(QStringLiteral("default.warning=false"));
    static int argc = 3;
    static char program[] = "vellaro-convert";
    static char option[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {program, option, platform, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

bool IsPngFileName(const std::string& FileName) {
    return FileName.size() >= 4 && FileName.compare(FileName.size() - 4, 4, ".png") == 0;
}

bool WritePicturePng(const std::string& FileName) {
    const auto gui = startGui();
    const QImage image = RenderPictureImage(Picture, SelectionRect);
    if (image.isNull()) {
        ShowErrorMessage("The area holds no cell of the picture; there is nothing to draw.");
        return false;
    }

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        ShowErrorMessage("The image could not be encoded: " + writer.errorString().toStdString());
        return false;
    }

    ReplacingFile file;
    if (file.open(FileName) != 0) {
        ShowErrorMessage("File creation recused by Operating System.");
        return false;
    }
    file.write(std::string_view(png.constData(), std::size_t(png.size())));
    file.commit();
    return true;
}

} // namespace vellaro
