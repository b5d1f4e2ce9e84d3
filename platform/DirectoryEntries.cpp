/*
 * Lists directories, takes paths apart and tests what they name. Both listings go through
 * listOfType, which filters by name and type and then sorts. Failures are reported in two ways:
 * the listings, the tests and RemoveFile answer with an empty list or false, while the functions
 * for the working directory throw IoError. ChangeDirectory affects the whole process, so relative
 * paths passed later resolve against the new directory.
 */
#include "platform/DirectoryEntries.h"

#include <algorithm>
#include <cerrno>
#include <compare>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AsciiText.h"
#include "platform/IoError.h"

namespace vellaro {

namespace {

// Bytes from 128 up sort after ASCII, as unsigned values.
unsigned char foldCase(char c) {
    // Where char is signed, byte 0xE9 would be -23 and sort before the letters without this cast.
    return static_cast<unsigned char>(LowerAscii(c));
}

bool browserOrder(const std::string& a, const std::string& b) {
    const auto order = std::lexicographical_compare_three_way(
        a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y) { return foldCase(x) <=> foldCase(y); });
    // Names that differ only in case tie here, and the plain comparison below then settles them.
    // The sorted order thus does not depend on the order in which the system returns the entries.
    if (order != 0)
        return order < 0;
    return a < b;
}

// The file type of an entry's target (links followed); 0 when it cannot be
// told. Most file systems give it with the entry, which saves a system call
// an entry.
mode_t typeOf(DIR* dir, const dirent& entry) {
    // DT_LNK describes the link and not its target, and DT_UNKNOWN says nothing, so both need the
    // system call below.
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK)
        return DTTOIF(entry.d_type);
    struct stat status;
    // The name is looked up relative to the open directory, not the working one. A link whose
    // target is gone gives 0, which matches neither wanted type.
    return ::fstatat(::dirfd(dir), entry.d_name, &status, 0) == 0 ? status.st_mode & S_IFMT : 0;
}

// The visible names whose target (links followed) has the wanted file type.
std::vector<std::string> listOfType(const std::string& directory, mode_t type) {
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(directory.c_str()), ::closedir);
    // A directory that cannot be opened looks the same to the caller as an empty one.
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir.get())) {
        // The test for a leading dot also drops "." and "..". The name is copied because the next
        // readdir may overwrite the entry.
        if (entry->d_name[0] != '.' && typeOf(dir.get(), *entry) == type)
            names.emplace_back(entry->d_name);
    }
    std::sort(names.begin(), names.end(), browserOrder);
    return names;
}

} // namespace

std::vector<std::string> ListRegularFiles(const std::string& directory) {
    return listOfType(directory, S_IFREG);
}

std::vector<std::string> ListSubdirectories(const std::string& directory) {
    return listOfType(directory, S_IFDIR);
}

void ChangeDirectory(const std::string& directory) {
    if (::chdir(directory.c_str()) != 0)
        throw IoError::fromErrno(errno);
}

std::string CurrentDirectory() {
    // Given a null buffer and size 0, getcwd allocates one that is large enough, which must be
    // released with free.
    const std::unique_ptr<char, void (*)(void*)> path(::getcwd(nullptr, 0), std::free);
    if (!path)
        throw IoError::fromErrno(errno);
    return path.get();
}

std::string JoinPath(const std::string& directory, const std::string& name) {
    if (!directory.empty() && directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // "/etc/x" gives "/etc"; for "/x" the slash itself is kept, as cutting before it would leave
    // an empty path.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsDirectory(const std::string& path) {
    struct stat status;
    return !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool FileExists(const std::string& path) {
    struct stat status;
    // Devices and FIFOs count as files here, unlike in IsRegularFile. A link without a target does
    // not, since stat follows it and fails.
    return !path.empty() && ::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

bool IsRegularFile(const std::string& path) {
    struct stat status;
    return !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool RemoveFile(const std::string& path) {
    // unlink removes a symbolic link itself and leaves its target alone.
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

} // namespace vellaro
