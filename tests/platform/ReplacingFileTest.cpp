#include "platform/ReplacingFile.h"

#include "support/TempDir.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace vellaro;
using namespace vellaro::test;
namespace fs = std::filesystem;

namespace {

TEST(ReplacingFile, AbandonedWriteKeepsTarget) {
    TempDir dir;
    const std::string path = dir.file("keep.txt");
    WriteFileBytes(path, "old");
    {
        ReplacingFile file;
        ASSERT_EQ(file.open(path), 0);
        file.write("new content");
    }
    EXPECT_EQ(ReadFileBytes(path), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(ReplacingFile, PipeWithoutReaderIsRefusedAtOnce) {
    TempDir dir;
    const std::string path = dir.file("pipe");
    ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
    ReplacingFile file;
    EXPECT_EQ(file.open(path), ENXIO);
    EXPECT_TRUE(fs::is_fifo(path));
}

} // namespace
