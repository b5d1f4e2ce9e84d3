#include "platform/ReplacingFile.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/DescriptorIo.h"
#include "platform/DirectoryEntries.h"
#include "platform/HiddenSaveFiles.h"
#include "platform/InPlaceRewrite.h"
#include "platform/IoError.h"
#include "platform/SaveTarget.h"

namespace vellaro {

namespace {

// The errnos of a file system or kernel that keeps no unnamed files.
bool noUnnamedFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

} // namespace

ReplacingFile::~ReplacingFile() {
    discard();
}

void ReplacingFile::discard() noexcept {
    file_.reset();
    if (!temp_.empty()) {
        // A name left behind is removed by the next save in its directory.
        [[maybe_unused]] const int removed = ::unlink(temp_.c_str());
    }
    temp_.clear();
    pending_.clear();
}

int ReplacingFile::open(const std::string& name) {
    discard();
    const SaveTarget target = FindSaveTarget(name);
    if (target.othersLink)
        throw IoError(OthersLinkText, target.error);
    if (target.error)
        return target.error;
    switch (target.kind) {
    case SaveTarget::Kind::Descriptor:
        // A duplicate shares the descriptor's position; closing it leaves the
        // program's own open.
        file_.reset(::fcntl(target.descriptor, F_DUPFD_CLOEXEC, 0));
        mode_ = Mode::Stream;
        return file_.valid() ? 0 : errno;
    case SaveTarget::Kind::InPlace:
        return openInPlace(target.path);
    case SaveTarget::Kind::Replace:
        return openReplacement(target.path);
    }
    return EINVAL;
}

int ReplacingFile::openInPlace(const std::string& path) {
    // A missing file is created below.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)
        return errno;
    // Never wait for a reader on a pipe; never take a terminal for ours.
    file_.reset(::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (!file_.valid())
        return errno;
    struct stat st {};
    const int flags = ::fcntl(file_.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file_.get(), F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        ::fstat(file_.get(), &st) != 0) {
        const int error = errno;
        file_.reset();
        return error;
    }
    mode_ = S_ISREG(st.st_mode) ? Mode::Rewrite : Mode::Stream;
    return 0;
}

int ReplacingFile::openReplacement(const std::string& path) {
    struct stat st {};
    targetExisted_ = ::stat(path.c_str(), &st) == 0;
    if (targetExisted_ && !S_ISREG(st.st_mode))
        return S_ISDIR(st.st_mode) ? EISDIR : openInPlace(path);
    if (targetExisted_ && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return errno;
    const std::string directory = DirectoryOf(path);
    const long nameMax = ::pathconf(directory.c_str(), _PC_NAME_MAX);
    if (nameMax < 0)
        return errno;
    if (NameOf(path).size() > static_cast<std::size_t>(nameMax) || path.size() >= PATH_MAX)
        return ENAMETOOLONG;

    // New files get the usual 0666 less the umask, as a plain create would.
    const mode_t mode = targetExisted_ ? (st.st_mode & 07777) : 0666;
    // Without a name until it is complete, so that a save killed before then
    // leaves nothing behind.
    file_.reset(::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    int error = file_.valid() ? 0 : errno;
    if (!error)
        LockSaveContent(file_.get());
    else if (noUnnamedFiles(error))
        error = CreateHiddenFile(path, mode, file_, temp_);
    if (error) {
        if (targetExisted_ && (error == EACCES || error == EROFS || error == EPERM))
            // The directory takes no new file but the file itself is writable.
            return openInPlace(path);
        return error;
    }
    mode_ = Mode::Replace;
    target_ = path;
    if (targetExisted_) {
        // The bits the umask took from the new file's mode. A file system
        // that keeps no permission bits (FAT) refuses; its files have the
        // bits it gives them, and the old file had no others.
        [[maybe_unused]] const int moded = ::fchmod(file_.get(), st.st_mode & 07777);
        // Keep the owner when we may (as root); otherwise the file becomes ours.
        [[maybe_unused]] const int kept = ::fchown(file_.get(), st.st_uid, st.st_gid);
    }
    RemoveAbandonedSaves(path);
    return 0;
}

void ReplacingFile::write(std::string_view bytes) {
    if (!file_.valid())
        throw IoError::fromErrno(EBADF);
    if (mode_ == Mode::Rewrite) {
        pending_.append(bytes);
        return;
    }
    try {
        WriteAll(file_.get(), bytes);
    } catch (const IoError&) {
        discard();
        throw;
    }
}

void ReplacingFile::closeChecked() {
    if (::close(file_.release()) != 0)
        throw IoError::fromErrno(errno);
}

void ReplacingFile::commitReplacement(DirectorySyncs* later, bool flushed) {
    if (!flushed && ::fsync(file_.get()) != 0)
        throw IoError::fromErrno(errno);
    // A second descriptor keeps the lock from the checked close below until
    // the rename.
    const FileDescriptor held(::fcntl(file_.get(), F_DUPFD_CLOEXEC, 0));
    if (!held.valid())
        throw IoError::fromErrno(errno);
    closeChecked();
    if (temp_.empty()) {
        // Unnamed: a new file takes its name at once; one that exists is
        // replaced by way of a hidden name.
        int error = targetExisted_ ? EEXIST : LinkDescriptor(held.get(), target_);
        if (error == EEXIST)
            error = LinkHiddenName(held.get(), target_, temp_);
        if (error)
            throw IoError::fromErrno(error);
    }
    if (!temp_.empty() && ::rename(temp_.c_str(), target_.c_str()) != 0)
        throw IoError::fromErrno(errno);
    temp_.clear();
    // The content was flushed above; the name it now has lives in the
    // directory.
    if (later)
        later->add(DirectoryOf(target_));
    else
        SyncDirectory(DirectoryOf(target_));
}

void ReplacingFile::commit() {
    commitWith(nullptr, false);
}

void ReplacingFile::commit(DirectorySyncs& later) {
    commitWith(&later, false);
}

void ReplacingFile::commitFlushed(DirectorySyncs& later) {
    commitWith(&later, true);
}

void ReplacingFile::commitWith(DirectorySyncs* later, bool flushed) {
    if (!file_.valid())
        return;
    try {
        switch (mode_) {
        case Mode::Replace:
            commitReplacement(later, flushed);
            break;
        case Mode::Rewrite:
            RewriteInPlace(file_.get(), pending_);
            closeChecked();
            break;
        case Mode::Stream:
            closeChecked();
            break;
        }
    } catch (const IoError&) {
        discard();
        throw;
    }
    pending_.clear();
}

} // namespace vellaro
