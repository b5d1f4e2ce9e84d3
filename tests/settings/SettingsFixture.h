#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "support/TempDir.h"

namespace vellaro::test {

// Runs a test in a fresh directory of its own, the start directory of the
// settings, and goes back to where the tests run afterwards.
class InStartDir : public testing::Test {
protected:
    InStartDir() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir.path());
        home = std::filesystem::canonical(dir.path()).string();
    }
    ~InStartDir() override { std::filesystem::current_path(previous_); }

    std::string iniPath() const { return home + "/VELLRO.INI"; }

    TempDir dir;
    std::string home; // as the system reports it, links resolved

private:
    std::filesystem::path previous_;
};

} // namespace vellaro::test
