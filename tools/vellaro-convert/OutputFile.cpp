/*
 * Saves one output by opening, writing and committing in that order, and turns a returned error
 * number or a thrown IoError into a ConvertError naming shownPath.
 */
#include "OutputFile.h"

#include <cstring>

#include "ConvertError.h"
#include "platform/IoError.h"
#include "platform/ReplacingFile.h"

namespace vellaro {

void WriteOutputFile(const std::string& path, const std::string& shownPath,
                     std::string_view bytes) {
    ReplacingFile file;
    try {
        if (const int error = file.open(path))
            throw ConvertError(shownPath, std::strerror(error));
        file.write(bytes);
        file.commit();
    } catch (const IoError& error) {
        throw ConvertError(shownPath, error.what());
    }
}

} // namespace vellaro
