#pragma once

#include <filesystem>
#include <memory>

#include <QPaintEvent>
#include <QTest>

#include "picture/Palette.h"
#include "picture/Picture.h"
#include "support/AnsweredBoxes.h"
#include "support/Restoring.h"
#include "support/TempDir.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/unit3.h"
#include "widgets/CellPainter.h"
#include "widgets/browser/FileNameEdit.h"

namespace vellaro::test {

// The main window started in a fresh directory of its own (which is then the
// start directory), shown, with every message box answered and recorded.
// Files to find at start-up are written before start(). The picture and
// the settings are put back as they were when it goes.
class MainWindow {
    SavedGlobals globals_;
    Restoring<bool> painting_{Painting};

public:
    MainWindow() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir.path());
    }
    ~MainWindow() {
        form.reset();
        std::filesystem::current_path(previous_);
    }

    // Creates and shows the window, and creates its two dialogs.
    TfrmPrincipal& start() {
        form = std::make_unique<TfrmPrincipal>();
        // Children of the window, as the program entry makes them; they go
        // with it.
        dlgSetup = new TdlgSetup(form.get());
        dlgSelection = new TdlgSelection(form.get());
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

// Tells whether a widget was painted whole, as it is after an invalidation of
// all of it, since the spy was made or last asked.
class PaintSpy : public QObject {
public:
    explicit PaintSpy(QWidget* widget) : widget_(widget) { widget_->installEventFilter(this); }
    ~PaintSpy() override { widget_->removeEventFilter(this); }

    // Lets pending paints happen first.
    bool paintedWhole() {
        QTest::qWait(20);
        const bool whole = whole_;
        whole_ = false;
        return whole;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint &&
            static_cast<QPaintEvent*>(event)->rect().contains(widget_->rect()))
            whole_ = true;
        return false;
    }

private:
    QWidget* widget_;
    bool whole_ = false;
};

// Puts every printable byte, black on white, into the cells that grid shows
// from its top-left corner, as many to a row as it shows whole.
inline void FillWithEveryCharacter(const CellGrid& grid) {
    const int perRow = grid.viewport()->width() / 8;
    for (int ch = 0x21; ch < 0x100; ++ch)
        SetCell((ch - 0x21) % perRow, (ch - 0x21) / perRow, 0, 15, std::uint8_t(ch));
}

// The characters of FillWithEveryCharacter that a grid's image, shown with
// the lattice, does not show whole: where a cell's glyph differs from the one
// drawn without the lattice, or reaches into the lattice's pixels.
inline QString CutByLattice(const CellGrid& grid, const QImage& shown) {
    const int perRow = grid.viewport()->width() / 8;
    QString cut;
    for (int ch = 0x21; ch < 0x100; ++ch) {
        const int col = (ch - 0x21) % perRow;
        const int row = (ch - 0x21) / perRow;
        const QImage whole = RenderPictureImage(Picture, TCellRect{col, row, col, row});
        bool same = true;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x) {
                const QRgb drawn = whole.pixel(x, y) & 0xFFFFFF;
                if (x == 7 || y == 15)
                    same = same && drawn == Palette[15];
                else
                    same = same && drawn == (shown.pixel(col * 8 + x, row * 16 + y) & 0xFFFFFF);
            }
        if (!same)
            cut += QStringLiteral(" %1").arg(ch, 2, 16);
    }
    return cut;
}

inline TCharCell Cell(std::uint8_t fore, std::uint8_t back, char ch) {
    return TCharCell{fore, back, std::uint8_t(ch)};
}

} // namespace vellaro::test

namespace vellaro {

// How QCOMPARE shows a rectangle that differs.
inline char* toString(const TCellRect& rect) {
    return qstrdup(QByteArray::number(rect.Left) + ", " + QByteArray::number(rect.Top) + ", " +
                   QByteArray::number(rect.Right) + ", " + QByteArray::number(rect.Bottom));
}

} // namespace vellaro
