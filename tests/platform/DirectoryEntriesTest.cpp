/*
 * Tests that joining a directory and a name puts exactly one slash between them.
 */
#include "platform/DirectoryEntries.h"

#include <gtest/gtest.h>

using namespace vellaro;

namespace {

TEST(JoinPath, NoDoubledSlashAtTheRoot) {
    EXPECT_EQ(JoinPath("/", "art.txt"), "/art.txt");
    EXPECT_EQ(JoinPath("/home/ann/pics", "art.txt"), "/home/ann/pics/art.txt");
}

} // namespace
