#pragma once

#include <string>
#include <vector>

namespace vellaro::test {

// A fresh directory under the system's temporary directory, removed with all
// its content when the object goes. Open to every user, so that a test may
// drop its privileges and still work inside it.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
// The same, then the file's mode (0600, 0644...) set; path, for the caller to pass on.
std::string WriteFileBytes(const std::string& path, const std::string& bytes, unsigned mode);

// The names in a directory, sorted, hidden ones included: what a test checks
// to see a file left behind.
std::vector<std::string> EntriesOf(const std::string& directory);

} // namespace vellaro::test
