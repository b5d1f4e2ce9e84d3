#pragma once

#include <string>
#include <string_view>

namespace vellaro {

// Writes bytes to path as the editor saves (platform/ReplacingFile.h): the
// previous file stays whole unless the new content is complete and synced.
// shownPath names the file in errors. Raises ConvertError about shownPath
// with the system's reason.
void WriteOutputFile(const std::string& path, const std::string& shownPath, std::string_view bytes);

} // namespace vellaro
