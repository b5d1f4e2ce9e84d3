#pragma once

#include <QWidget>

namespace vellaro {

// The sixteen palette colours as 2 columns x 8 rows of swatches; the swatch
// in row r, column c has index r * 2 + c. The left button chooses the
// foreground index, any other button the background index; while a button is
// held the swatch under the pointer is chosen as it moves, and beyond the
// edges the pointer counts as being at the nearest edge. The chosen swatches
// are marked "FG" and "BG", or "FB" when both indices name the same one. It
// never takes the keyboard focus.
class ColorChooser : public QWidget {
    Q_OBJECT

public:
    static constexpr int Columns = 2;
    static constexpr int Rows = 8;

    explicit ColorChooser(QWidget* parent = nullptr);

    int ForegroundIndex() const { return foreground_; }
    int BackgroundIndex() const { return background_; }
    void setForegroundIndex(int index);
    void setBackgroundIndex(int index);

    // The mark shown on a swatch: "FG", "BG", "FB" or nothing.
    QString markOf(int index) const;
    // Where a swatch is drawn.
    QRect swatchRect(int index) const;

signals:
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setIndex(int& chosen, int index);
    int indexAt(QPoint pos) const;
    void choose(QPoint pos);

    int foreground_ = 0;
    int background_ = 15;
    // The button whose press is being followed, or NoButton.
    Qt::MouseButton held_ = Qt::NoButton;
};

} // namespace vellaro
