#pragma once

namespace vellaro {

// Makes a write past the file-size limit (ulimit -f) fail with EFBIG, which
// the program reports as any other failed write, instead of letting SIGXFSZ
// kill the program with its unsaved work.
void IgnoreFileSizeSignal();

} // namespace vellaro
