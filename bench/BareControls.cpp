/*
 * Builds a window of fixed size from plain Qt widgets and hands it to the caller, not yet shown.
 * One helper makes each control as a child of the window, so whoever holds the returned pointer
 * owns them all. No signal is connected here. A QApplication must exist before the call, as with
 * any widget.
 */
#include "BareControls.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>

#include "ui/FormFont.h"
#include "ui/Unit1.h"

namespace vellaro::bench {

namespace {

// The new control belongs to window, which deletes it: the pointer returned is for setting it up
// further, not for deleting. Control needs a constructor that takes the parent widget.
template <class Control> Control* place(QWidget* window, int left, int top, int width, int height) {
    auto* control = new Control(window);
    control->setGeometry(left, top, width, height);
    return control;
}

} // namespace

std::unique_ptr<QWidget> BareControls() {
    auto window = std::make_unique<QWidget>();
    window->setFixedSize(620, 460);
    window->setFont(FormFont());
    auto* title = place<QLabel>(window.get(), 8, 8, 605, 33);
    title->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    title->setText(QString::fromUtf8(ProductTitle));
    // As the window's title has it: italic, not bold like the window's font.
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setStyleHint(QFont::SansSerif);
    // In pixels, not points, so that the text keeps its size in the label of 33 pixels whatever
    // the screen's resolution.
    titleFont.setPixelSize(19);
    titleFont.setItalic(true);
    titleFont.setBold(false);
    title->setFont(titleFont);
    const struct {
        const char* caption;
        int left, top, width;
    } buttons[] = {{"Exit", 516, 424, 97},      {"Save As...", 8, 400, 113},
                   {"Setup", 516, 392, 97},     {"Hide Cursor", 516, 48, 97},
                   {"Start New", 516, 112, 97}, {"Play !", 516, 360, 97},
                   {"Undo", 516, 80, 97}};
    for (const auto& button : buttons)
        place<QPushButton>(window.get(), button.left, button.top, button.width, 29)
            ->setText(QLatin1String(button.caption));
    auto* grid = place<QScrollArea>(window.get(), 128, 48, 381, 405);
    // Needs no parent here, since setWidget hands it to the scroll area. At 640 x 800 it exceeds
    // the area's 381 x 405, so there is something to scroll in both directions.
    auto* picture = new QWidget;
    picture->setFixedSize(640, 800);
    grid->setWidget(picture);
    place<QLineEdit>(window.get(), 8, 432, 113, 21)->setText(QStringLiteral("*.*"));
    place<QListWidget>(window.get(), 8, 68, 113, 117);
    place<QComboBox>(window.get(), 8, 48, 113, 19);
    place<QListWidget>(window.get(), 8, 188, 113, 209);
    place<QFrame>(window.get(), 517, 146, 96, 176);
    place<QLineEdit>(window.get(), 563, 336, 49, 21);
    place<QLabel>(window.get(), 520, 340, 45, 13)->setText(QStringLiteral("Delay:"));
    return window;
}

} // namespace vellaro::bench
