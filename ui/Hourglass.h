#pragma once

#include <QWidget>

namespace vellaro {

// The hourglass over a control for as long as it lasts: also an error that
// abandons the command takes it off again.
class Hourglass {
public:
    explicit Hourglass(QWidget& control) : control_(control) { control_.setCursor(Qt::WaitCursor); }
    ~Hourglass() { control_.unsetCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

private:
    QWidget& control_;
};

} // namespace vellaro
