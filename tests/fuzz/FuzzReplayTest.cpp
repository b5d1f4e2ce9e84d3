// Replays the committed inputs of one fuzz harness (linked into this test):
// its seed corpus and the inputs that once broke an invariant, kept in
// regressions/ beside this file. A broken invariant aborts with its place.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/TempDir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// Every file of the seed corpus and of the regressions, sorted.
std::vector<std::string> inputs() {
    std::vector<std::string> files;
    for (const fs::path dir : {FUZZ_CORPUS_DIR, FUZZ_REGRESSION_DIR})
        if (fs::is_directory(dir))
            for (const auto& entry : fs::directory_iterator(dir))
                if (entry.is_regular_file())
                    files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzInput : public testing::TestWithParam<std::string> {};

TEST_P(FuzzInput, KeepsTheInvariants) {
    const std::string bytes = vellaro::test::ReadFileBytes(GetParam());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// The folder and file name, in the letters and digits a test name may hold.
std::string testName(const testing::TestParamInfo<std::string>& info) {
    const fs::path path(info.param);
    std::string name = path.parent_path().filename().string() + "_" + path.filename().string();
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Committed, FuzzInput, testing::ValuesIn(inputs()), testName);

} // namespace
