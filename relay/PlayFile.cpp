#include "relay/PlayFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include "platform/DescriptorIo.h"
#include "platform/FileDescriptor.h"
#include "platform/IoError.h"
#include "platform/ShownText.h"

namespace vellaro {

namespace {

Refusal failure(const std::string& path, const char* what) {
    return Refusal{ShownText(path) + ": " + what};
}

// File systems whose files the kernel makes up as they are read: the state
// of processes (their environments too), of devices, of the kernel itself.
bool isPseudoFileSystem(std::uint32_t type) {
    static constexpr std::uint32_t pseudo[] = {
        PROC_SUPER_MAGIC,   SYSFS_MAGIC,          DEBUGFS_MAGIC,         TRACEFS_MAGIC,
        SECURITYFS_MAGIC,   SELINUX_MAGIC,        SMACK_MAGIC,           AAFS_MAGIC,
        CGROUP_SUPER_MAGIC, CGROUP2_SUPER_MAGIC,  RDTGROUP_SUPER_MAGIC,  BPF_FS_MAGIC,
        PSTOREFS_MAGIC,     EFIVARFS_MAGIC,       DEVPTS_SUPER_MAGIC,    BINFMTFS_MAGIC,
        NSFS_MAGIC,         OPENPROM_SUPER_MAGIC, USBDEVICE_SUPER_MAGIC, BINDERFS_SUPER_MAGIC,
        0x62656570, // configfs
        0x65735543, // fusectl
    };
    return std::find(std::begin(pseudo), std::end(pseudo), type) != std::end(pseudo);
}

} // namespace

std::variant<std::string, Refusal> ReadPlayFile(const std::string& path) {
    // Without O_NONBLOCK opening a FIFO would wait for a writer.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        return failure(path, std::strerror(errno));
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return failure(path, std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return failure(path, "not a regular file");
    struct statfs volume {};
    if (::fstatfs(file.get(), &volume) != 0)
        return failure(path, std::strerror(errno));
    if (isPseudoFileSystem(std::uint32_t(volume.f_type)))
        return failure(path, "a file of the kernel's, on a pseudo file system");
    if (info.st_size > off_t(MaxPlayFileBytes))
        return failure(path, "larger than 1 MiB");

    // The size may change while reading; read one byte more than allowed to see it.
    std::string bytes;
    try {
        bytes = ReadAtMost(file.get(), MaxPlayFileBytes + 1);
    } catch (const IoError& error) {
        return failure(path, error.what());
    }
    if (bytes.size() > MaxPlayFileBytes)
        return failure(path, "larger than 1 MiB");
    return bytes;
}

std::vector<std::string> SplitPlayLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (const char ch : bytes) {
        if (ch == '\n') {
            lines.push_back(std::move(line));
            line.clear();
        } else if (ch != '\r' && ch != '\0') {
            line += ch;
        }
    }
    if (!bytes.empty() && bytes.back() != '\n')
        lines.push_back(std::move(line));
    return lines;
}

} // namespace vellaro
