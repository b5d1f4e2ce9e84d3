// The main of every GoogleTest executable: GoogleTest's own, plus the core's
// globals put back after each test.

#include <gtest/gtest.h>
#include <optional>

#include "support/Restoring.h"

namespace {

// A test that changes the picture or a setting leaves them as it found them,
// however it ends, for the next test run in the same process.
class GlobalsRestoredAfterEachTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { saved_.emplace(); }
    void OnTestEnd(const testing::TestInfo&) override { saved_.reset(); }

    std::optional<vellaro::test::SavedGlobals> saved_;
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new GlobalsRestoredAfterEachTest);
    return RUN_ALL_TESTS();
}
