/*
 * Makes scratch directories for tests, removes them, and reads, writes and lists the files in
 * them. Making a directory and opening a file to read throw on failure, so a broken setup shows at
 * once; the destructor gathers errors in an error_code instead.
 */
#include "support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>

namespace vellaro::test {

TempDir::TempDir() {
    // mkdtemp replaces the six X in place, so it needs a writable buffer, which then holds the
    // real name. The directory starts out open to its owner alone, hence the chmod after it.
    std::string pattern = std::filesystem::temp_directory_path().string() + "/vellaro-test-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    ::chmod(pattern.c_str(), 0777);
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Make every directory writable again first, so that a test that took
    // permissions away does not leave its files behind.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            ::chmod(it->path().c_str(), 0777);
    std::filesystem::remove_all(path_, ignored);
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string WriteFileBytes(const std::string& path, const std::string& bytes, unsigned mode) {
    WriteFileBytes(path, bytes);
    // Unlike a mode given at creation, this one is not cut down by the umask.
    std::filesystem::permissions(path, std::filesystem::perms(mode));
    return path;
}

std::vector<std::string> EntriesOf(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    // The iterator's order is unspecified; sorting lets tests compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace vellaro::test
