#include "widgets/Application.h"

namespace vellaro {

TApplication Application;

} // namespace vellaro
