#include "OutputBatch.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/DirectorySync.h"
#include "platform/IoError.h"

namespace vellaro {

namespace {

// Outputs a group holds open at once, a descriptor each: as many as the
// descriptor limit leaves room for, raised to its hard limit, up to 1024.
std::size_t groupSize() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        ::getrlimit(RLIMIT_NOFILE, &limit);
    }
    const rlim_t room = limit.rlim_cur > 128 ? limit.rlim_cur - 64 : 64;
    return std::size_t(std::min<rlim_t>(room, 1024));
}

} // namespace

OutputBatch::OutputBatch(const std::string& directory, FailureHandler failed)
    : directory_(directory), failed_(std::move(failed)), groupSize_(groupSize()) {
    directoryFile_.reset(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directoryFile_.valid())
        throw ConvertError(directory, std::strerror(errno));
}

void OutputBatch::add(std::size_t input, const std::string& path, std::string_view bytes) {
    auto file = std::make_unique<ReplacingFile>();
    try {
        if (const int error = file->open(path)) {
            failed_(input, ConvertError(path, std::strerror(error)));
            return;
        }
        file->write(bytes);
        // A link may lead out of the directory's file system, which the
        // group's one sync covers: such an output is saved on its own.
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            file->commit();
            return;
        }
    } catch (const IoError& error) {
        failed_(input, ConvertError(path, error.what()));
        return;
    }
    pending_.push_back(Pending{input, path, std::move(file)});
    if (pending_.size() == groupSize_)
        flushGroup();
}

void OutputBatch::finish() {
    if (!pending_.empty())
        flushGroup();
}

void OutputBatch::flushGroup() {
    std::vector<Pending> group = std::move(pending_);
    pending_.clear();
    // One sync writes the content of every file of the group, so that none
    // needs a flush of its own before it takes its name.
    if (::syncfs(directoryFile_.get()) != 0) {
        const std::string reason = std::strerror(errno);
        for (const Pending& output : group)
            failed_(output.input, ConvertError(output.path, reason));
        return;
    }
    DirectorySyncs names;
    std::vector<const Pending*> named;
    for (const Pending& output : group) {
        try {
            output.file->commitFlushed(names);
            named.push_back(&output);
        } catch (const IoError& error) {
            failed_(output.input, ConvertError(output.path, error.what()));
        }
    }
    // The names themselves are durable once the directory is flushed, once
    // for the whole group.
    try {
        names.sync();
    } catch (const IoError& error) {
        const std::string reason = std::string("flushing the directory: ") + error.what();
        for (const Pending* output : named)
            failed_(output->input, ConvertError(output->path, reason));
    }
}

} // namespace vellaro
