#pragma once

#include <QFont>

namespace vellaro {

// The windows' font: a bold sans-serif of 8 points, as 11 pixels (8 points
// at the 96 dots per inch that the windows' pixel layout is made for).
QFont FormFont();

} // namespace vellaro
