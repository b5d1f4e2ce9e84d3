#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vellaro {

// The mount points a user would pick a volume from, out of a mount table in
// the format of /proc/self/mounts: "/" first (always, even when the table
// lacks it), then the others sorted, each once. The kernel's own file systems
// (proc, sysfs, tmpfs, cgroup, overlay layers, snap images and the like) and
// whatever is mounted under /proc, /sys, /dev or /run (but /run/media, where
// removable media appear) are left out.
std::vector<std::string> UserVolumes(std::string_view mountTable);

// UserVolumes of this machine, keeping only mount points that are
// directories (files bound into place are not volumes). Just "/" when the
// mount table cannot be read. The table is read again only once the kernel
// reports a change to it (or the process is in another mount namespace), so
// that asking often costs little.
std::vector<std::string> MountedVolumes();

} // namespace vellaro
