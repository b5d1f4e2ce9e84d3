/*
 * Checks which mount points count as volumes a user would pick. Fixed mount tables go through
 * UserVolumes as plain text, so those results do not depend on the machine; MountedVolumes is then
 * asked about the live system. The last test mounts and unmounts scratch volumes between calls, so
 * its steps must stay in order.
 */
#include "platform/Volumes.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/ScratchMount.h"

using namespace vellaro;

namespace {

struct VolumeCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* table;
    std::vector<std::string> volumes;
};

class UserVolumesTest : public testing::TestWithParam<VolumeCase> {};

TEST_P(UserVolumesTest, KeepsWhatAUserWouldPick) {
    EXPECT_EQ(UserVolumes(GetParam().table), GetParam().volumes);
}

// The expected lists put the root first, even when the table lacks it, and the rest in sorted
// order. In Desktop, /home is mounted twice but listed once, and \040 is octal for the space in
// "USB STICK".
const VolumeCase VolumeCases[] = {
    {"EmptyTableStillHasRoot", "", {"/"}},
    {"Container",
     "proc /proc proc rw 0 0\n"
     "sysfs /sys sysfs rw 0 0\n"
     "tmpfs /dev/shm tmpfs rw 0 0\n"
     "overlay / overlay rw,lowerdir=/a 0 0\n"
     "/dev/vda /etc/hosts ext4 rw 0 0\n"
     "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
     "model /mnt/tools tmpfs ro 0 0\n",
     {"/", "/etc/hosts"}},
    {"Desktop",
     "/dev/sdb1 /home ext4 rw 0 0\n"
     "/dev/nvme0n1p2 / ext4 rw 0 0\n"
     "/dev/nvme0n1p1 /boot/efi vfat rw 0 0\n"
     "tmpfs /run/user/1000 tmpfs rw 0 0\n"
     "portal /run/user/1000/doc fuse.portal rw 0 0\n"
     "/dev/sda1 /run/media/ann/USB\\040STICK vfat rw 0 0\n"
     "server:/export /mnt/nfs nfs4 rw 0 0\n"
     "/dev/loop0 /snap/core/17 squashfs ro 0 0\n"
     "/dev/sdb1 /home ext4 rw 0 0\n",
     {"/", "/boot/efi", "/home", "/mnt/nfs", "/run/media/ann/USB STICK"}},
    {"NamesNearSystemPlacesStay",
     "/dev/sdc1 /devices ext4 rw 0 0\n"
     "/dev/sdc2 /running ext4 rw 0 0\n"
     "/dev/sdc3 /dev/vault ext4 rw 0 0\n",
     {"/", "/devices", "/running"}},
    {"EscapedBackslashAndTab", "/dev/sdd1 /mnt/a\\134b\\011c ext4 rw 0 0\n", {"/", "/mnt/a\\b\tc"}},
    {"ShortOrBrokenLinesAreSkipped", "garbage\n/dev/sde1 relative ext4 rw 0 0\n\n", {"/"}},
};

INSTANTIATE_TEST_SUITE_P(Tables, UserVolumesTest, testing::ValuesIn(VolumeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MountedVolumes, RootFirstAndOnlyDirectories) {
    const std::vector<std::string> volumes = MountedVolumes();
    ASSERT_FALSE(volumes.empty());
    EXPECT_EQ(volumes.front(), "/");
    for (const std::string& volume : volumes) {
        struct stat status;
        ASSERT_EQ(::stat(volume.c_str(), &status), 0) << volume;
        // The Container table has UserVolumes keep /etc/hosts, a file; here such a mount point
        // must be gone.
        EXPECT_TRUE(S_ISDIR(status.st_mode)) << volume;
    }
}

bool lists(const std::string& mountPoint) {
    const std::vector<std::string> volumes = MountedVolumes();
    // canonical() throws for a path that does not exist, so ask only about a mount that is still
    // there.
    return std::ranges::find(volumes, std::filesystem::canonical(mountPoint).string()) !=
           volumes.end();
}

// The table is kept between calls: a volume mounted or removed since, or a
// move to a mount namespace of its own (the first scratch mount makes one),
// shows at the next call.
TEST(MountedVolumes, FollowsMountsAndNamespaces) {
    // Fills the kept table first, so that the calls below would show a stale one.
    MountedVolumes();
    test::ScratchMount first(test::ScratchMount::Kind::Ext2, 1 << 20);
    if (!first.mounted())
        GTEST_SKIP() << first.why();
    EXPECT_TRUE(lists(first.path()));
    std::string secondPath;
    {
        test::ScratchMount second(test::ScratchMount::Kind::Ext2, 1 << 20);
        ASSERT_TRUE(second.mounted()) << second.why();
        // Resolved while the mount exists, for the search after it is gone.
        secondPath = std::filesystem::canonical(second.path()).string();
        EXPECT_TRUE(lists(secondPath));
    }
    const std::vector<std::string> volumes = MountedVolumes();
    EXPECT_EQ(std::ranges::find(volumes, secondPath), volumes.end());
    EXPECT_TRUE(lists(first.path()));
}

} // namespace
