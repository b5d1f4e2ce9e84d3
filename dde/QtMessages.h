#pragma once

namespace vellaro {

// From now on Qt's own messages (its warnings above all) go to stderr as the
// programs' logs write texts from outside: Qt quotes what other programs on
// the bus answered, command-line arguments and file names in them, so each
// message is shown by ShownText, one line, after "program: ". A fatal
// message still ends the program, as Qt ends it. Call it first in main.
void ShowQtMessagesEscaped(const char* program);

} // namespace vellaro
