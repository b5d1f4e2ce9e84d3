#pragma once

#include "picture/Palette.h"
#include "picture/Picture.h"
#include "support/AnsweredBoxes.h"
#include "support/TempDir.h"
#include "ui/Unit1.h"

#include <QTest>
#include <filesystem>
#include <memory>

namespace vellaro::test {

// The main window started in a fresh directory of its own (which is then the
// start directory), shown, with every message box answered and recorded.
// Files to find at start-up are written first with prepare().
class MainWindow {
public:
    MainWindow() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir.path());
    }
    ~MainWindow() {
        form.reset();
        std::filesystem::current_path(previous_);
    }

    // Creates and shows the window.
    TfrmPrincipal& start() {
        form = std::make_unique<TfrmPrincipal>();
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            qWarning("the main window was not exposed");
        return *form;
    }

    // The centre of a cell of dg1 in view, in viewport coordinates.
    QPoint centreOf(int col, int row) const {
        return QPoint((col - form->dg1->leftCol()) * 8 + 4, (row - form->dg1->topRow()) * 16 + 8);
    }
    QWidget* gridView() const { return form->dg1->viewport(); }

    // Clicks a cell with the left button, which places the cursor there.
    void clickCell(int col, int row) const {
        QTest::mouseClick(gridView(), Qt::LeftButton, {}, centreOf(col, row));
    }

    // How dg1 shows a pixel of a cell, from (dx, dy) of the cell's corner.
    QRgb shownPixel(int col, int row, int dx = 0, int dy = 0) const {
        const QImage image = gridView()->grab().toImage();
        return image.pixel((col - form->dg1->leftCol()) * 8 + dx,
                           (row - form->dg1->topRow()) * 16 + dy) &
               0xFFFFFF;
    }

    TempDir dir;
    AnsweredBoxes boxes;
    std::unique_ptr<TfrmPrincipal> form;

private:
    std::filesystem::path previous_;
};

inline TCharCell Cell(std::uint8_t fore, std::uint8_t back, char ch) {
    return TCharCell{fore, back, std::uint8_t(ch)};
}

} // namespace vellaro::test
