#include "platform/IniFile.h"

#include <cerrno>
#include <sys/stat.h>

#include "platform/DescriptorIo.h"
#include "platform/IoError.h"
#include "platform/ReplacingFile.h"

namespace vellaro {

IniFile ReadIniFile(const std::string& path) {
    const FileDescriptor file = OpenForReadingIfPresent(path);
    if (!file.valid())
        return IniFile();
    // A device or a pipe by that name could give bytes without end.
    struct stat st {};
    if (::fstat(file.get(), &st) != 0)
        throw IoError::fromErrno(errno);
    if (!S_ISREG(st.st_mode))
        throw IoError::fromErrno(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    if (st.st_size > off_t(IniFile::MaxFileBytes))
        throw IoError::fromErrno(EFBIG);
    // One byte more than allowed shows a file that grew while it was read.
    std::string text = ReadAtMost(file.get(), IniFile::MaxFileBytes + 1);
    if (text.size() > IniFile::MaxFileBytes)
        throw IoError::fromErrno(EFBIG);
    return IniFile(std::move(text));
}

void WriteIniFile(const std::string& path, const IniFile& ini) {
    ReplacingFile file;
    if (const int error = file.open(path))
        throw IoError::fromErrno(error);
    file.write(ini.text());
    file.commit();
}

} // namespace vellaro
