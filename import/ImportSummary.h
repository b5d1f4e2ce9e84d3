#pragma once

#include <string>

#include "import/ImportCanvas.h"

namespace vellaro {

// What an import approximated or cut, in one line without its ending: "42
// characters shown by a stand-in; picture 120 × 70 cut to columns 0–79, rows
// 0–49"; empty when the picture came in whole and exact.
std::string ImportSummary(const ImportResult& result);

} // namespace vellaro
