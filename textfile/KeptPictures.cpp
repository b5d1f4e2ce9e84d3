/*
 * Saves unsaved work to a folder of time-stamped files and keeps that folder within bounds. The
 * static stored holds a copy of the picture as last loaded, saved whole or kept; KeepPicture
 * compares Picture with it, writes a new file when they differ, refreshes the copy and then calls
 * BoundKeptPictures. Pruning recognises its own files by name through keptOrder, so that function
 * must accept exactly what KeptPictureName produces. Callers have to report loads and saves
 * through MarkPictureStored or NotePictureSaved, or an unchanged picture will look changed.
 */
#include "textfile/KeptPictures.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <exception>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "picture/Bounds.h"
#include "platform/FileDescriptor.h"
#include "platform/ReplacingFile.h"
#include "platform/ShownText.h"
#include "textfile/ColorTextWriter.h"

namespace vellaro {

namespace {

// Until the first MarkPictureStored, Picture is compared with a picture of default cells.
TCellPicture stored = [] {
    TCellPicture cleared;
    for (auto& column : cleared)
        column.fill(TCharCell{});
    return cleared;
}();

constexpr TCellRect WholePicture{0, 0, PictureCols - 1, PictureRows - 1};

// "YYYY-MM-DD_HH-MM-SS": the part of a kept picture's name before any
// suffix, and how long it is.
constexpr std::size_t StampLength = 19;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether name is one the program gives a kept picture; its place in time
// order when it is: the stamp, then the suffix's number (1 for none).
std::optional<std::pair<std::string, unsigned long>> keptOrder(const std::string& name) {
    static constexpr char Shape[] = "DDDD-DD-DD_DD-DD-DD";
    // The shortest name is 19 characters of stamp and 4 of ".txt"; checking the length first keeps
    // the indexing and substr calls below in range.
    if (name.size() < StampLength + 4 || name.compare(name.size() - 4, 4, ".txt") != 0)
        return std::nullopt;
    for (std::size_t i = 0; i < StampLength; ++i)
        if (Shape[i] == 'D' ? !isDigit(name[i]) : name[i] != Shape[i])
            return std::nullopt;
    // What lies between stamp and ".txt": empty for the first picture of a second, "-12" for the
    // twelfth.
    const std::string suffix = name.substr(StampLength, name.size() - 4 - StampLength);
    if (suffix.empty())
        return std::pair{name.substr(0, StampLength), 1ul};
    // "-N" with N from 2, without a leading zero, and short enough to count.
    if (suffix.size() < 2 || suffix.size() > 10 || suffix[0] != '-' || suffix[1] == '0' ||
        !std::all_of(suffix.begin() + 1, suffix.end(), isDigit))
        return std::nullopt;
    // At most nine digits reach this point, so stoul cannot overflow even where unsigned long has
    // 32 bits.
    const unsigned long number = std::stoul(suffix.substr(1));
    if (number < 2)
        return std::nullopt;
    return std::pair{name.substr(0, StampLength), number};
}

void report(const std::string& folder, const std::string& why) {
    std::cerr << "vellaro: the picture was not kept in " << ShownText(folder) << ": " << why
              << '\n';
}

// The folder, made when missing; never a link, which could lead the pruning
// into another's files.
bool haveFolder(const std::string& folder) {
    // An existing entry of any kind passes here; the lstat below decides whether it is a real
    // directory.
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
        report(folder, std::strerror(errno));
        return false;
    }
    struct stat status;
    if (::lstat(folder.c_str(), &status) != 0) {
        report(folder, std::strerror(errno));
        return false;
    }
    if (!S_ISDIR(status.st_mode)) {
        report(folder, "it is not a directory");
        return false;
    }
    return true;
}

// lstat looks at a link itself, so a dangling link also counts as taking the name.
bool exists(const std::string& path) {
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0 || errno != ENOENT;
}

} // namespace

void MarkPictureStored() {
    CopyPicture(stored, Picture);
}

void NotePictureSaved(const TCellRect& written) {
    // FindContentBounds leaves its result in SelectionRect, so the user's selection is set aside
    // and put back around the call.
    const TCellRect saved = SelectionRect;
    FindContentBounds();
    const TCellRect content = SelectionRect;
    SelectionRect = saved;
    const bool blank = content.Right < content.Left;
    // With content in columns 3 to 10, a save of columns 0 to 79 covers it, but one starting at
    // column 4 loses a column and leaves the picture counted as changed. The same holds for rows.
    if (blank || (written.Left <= content.Left && written.Top <= content.Top &&
                  written.Right >= content.Right && written.Bottom >= content.Bottom))
        MarkPictureStored();
}

bool PictureChangedSinceStored() {
    return Picture != stored;
}

std::string KeptPictureName(std::time_t now, int count) {
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    std::string name = stamp;
    if (count > 1)
        name += "-" + std::to_string(count);
    return name + ".txt";
}

std::optional<std::string> KeepPicture(const std::string& startDir, std::time_t now) {
    // Both tests come before any work on disk, so an unchanged or blank picture does not even
    // create the folder.
    if (!PictureChangedSinceStored() || IsBlankArea(0, 0, PictureCols - 1, PictureRows - 1))
        return std::nullopt;
    if (startDir.empty()) {
        report(KeptFolder, "there is no start directory");
        return std::nullopt;
    }
    const std::string folder = startDir + (startDir.back() == '/' ? "" : "/") + KeptFolder;
    if (!haveFolder(folder))
        return std::nullopt;
    std::string path;
    // Pictures kept within the same second share a stamp; the count rises until a name is free,
    // giving no suffix, then "-2", then "-3".
    for (int count = 1;; ++count) {
        path = folder + "/" + KeptPictureName(now, count);
        if (!exists(path))
            break;
    }
    // A failure in encoding, writing or committing is reported and ends here, with stored
    // untouched, so a later call tries the same picture again.
    try {
        ReplacingFile file;
        if (const int error = file.open(path); error != 0) {
            report(folder, std::strerror(error));
            return std::nullopt;
        }
        file.write(EncodePictureText(Picture, WholePicture));
        file.commit();
    } catch (const std::exception& error) {
        report(folder, error.what());
        return std::nullopt;
    }
    // Only after the commit may the picture count as stored. Pruning follows, so that the new file
    // is counted within the limits.
    MarkPictureStored();
    BoundKeptPictures(folder);
    return path;
}

void BoundKeptPictures(const std::string& folder, std::size_t maxCount, std::uintmax_t maxBytes) {
    // The checks and removals below go through this descriptor rather than the path, so they stay
    // in the same directory even if the path is renamed or replaced meanwhile.
    const FileDescriptor directory(
        ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!directory.valid())
        return;
    // closedir also closes the descriptor it was given, so the stream gets a duplicate and
    // directory stays usable for fstatat and unlinkat.
    const std::unique_ptr<DIR, int (*)(DIR*)> entries(
        ::fdopendir(::fcntl(directory.get(), F_DUPFD_CLOEXEC, 0)), ::closedir);
    if (!entries)
        return;
    struct Kept {
        std::pair<std::string, unsigned long> order;
        std::string name;
        std::uintmax_t size;
    };
    // The names are all gathered before the first removal, because the order must be known first
    // and deleting while readdir runs could disturb the listing.
    std::vector<Kept> kept;
    while (const dirent* entry = ::readdir(entries.get())) {
        const std::string name = entry->d_name;
        const auto order = keptOrder(name);
        struct stat status;
        if (order && ::fstatat(directory.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode))
            kept.push_back({*order, name, std::uintmax_t(status.st_size)});
    }
    // Newest first. The stamp sorts as text because its fields run from year to second with fixed
    // widths; the suffix compares as a number, so "-10" counts as newer than "-9".
    std::sort(kept.begin(), kept.end(),
              [](const Kept& a, const Kept& b) { return a.order > b.order; });
    std::size_t count = 0;
    std::uintmax_t bytes = 0;
    for (const Kept& file : kept) {
        // With maxBytes 100 and sizes 60, 30 and 20 from the newest on, the first two are kept
        // (90) and the third, which would make 110, is removed. A removal that fails is reported
        // and the loop goes on.
        if (count < maxCount && bytes + file.size <= maxBytes) {
            ++count;
            bytes += file.size;
        } else if (::unlinkat(directory.get(), file.name.c_str(), 0) != 0) {
            std::cerr << "vellaro: an old kept picture was not removed: "
                      << ShownText(folder + "/" + file.name) << ": " << std::strerror(errno)
                      << '\n';
        }
    }
}

} // namespace vellaro
