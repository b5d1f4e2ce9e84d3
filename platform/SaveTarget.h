#pragma once

#include <iosfwd>
#include <string>

namespace vellaro {

// What a name given to a save stands for, and so how the save must write it.
struct SaveTarget {
    enum class Kind {
        // A regular file in an ordinary directory, or no file yet: the new
        // content is made apart and renamed over it.
        Replace,
        // A name under /dev/ or /proc/, or one whose links lead there, or an
        // existing device or pipe: written where it is, never renamed over.
        InPlace,
        // One of the program's own open descriptors (/dev/stdout, /dev/stderr,
        // /dev/fd/N, /proc/self/fd/N): written through it, at its position.
        Descriptor,
    };

    Kind kind = Kind::Replace;
    // The file to write, symbolic links followed (a dangling link leads to
    // the file it names, which the save creates); empty for Descriptor.
    std::string path;
    int descriptor = -1; // for Descriptor
    int error = 0;       // the errno when the name cannot be written at all
    // The name leads through a link that is not followed (error EACCES).
    bool othersLink = false;
};

// Why a save refuses a link: as the kernel's protected_symlinks, it follows a
// link in a sticky directory that every user may write to only when the link
// belongs to the user or to the directory's owner; anyone else could have
// made it lead to any file of the user's.
inline constexpr char OthersLinkText[] = "a link of another user in a shared directory";

// The target of a save to name: ENOENT for an empty name or a missing
// directory, EISDIR for a directory, EBADF for a descriptor that is not open,
// ELOOP for links without end, EACCES and othersLink for a link not followed
// (OthersLinkText). The links of the name's directory part are resolved as
// realpath resolves them.
SaveTarget FindSaveTarget(const std::string& name);

// The kind's name ("Replace", "InPlace", "Descriptor"), for test failures.
std::ostream& operator<<(std::ostream& out, SaveTarget::Kind kind);

} // namespace vellaro
