#include "platform/Application.h"

namespace vellaro {

TApplication Application;

} // namespace vellaro
