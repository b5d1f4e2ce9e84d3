#include "OutputBatch.h"

#include "platform/IoError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vellaro {

namespace {

// Outputs a group holds open at once: a descriptor each, well inside the
// usual limit of 1024.
constexpr std::size_t GroupSize = 64;

} // namespace

OutputBatch::OutputBatch(const std::string& directory, FailureHandler failed)
    : directory_(directory), failed_(std::move(failed)) {
    directoryFile_.reset(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directoryFile_.valid())
        throw ConvertError(directory, std::strerror(errno));
}

void OutputBatch::add(std::size_t input, const std::string& path, std::string_view bytes) {
    auto file = std::make_unique<ReplacingFile>();
    if (const int error = file->open(path)) {
        failed_(input, ConvertError(path, std::strerror(error)));
        return;
    }
    try {
        file->write(bytes);
    } catch (const IoError& error) {
        failed_(input, ConvertError(path, error.what()));
        return;
    }
    pending_.push_back(Pending{input, path, std::move(file)});
    if (pending_.size() == GroupSize)
        flushGroup();
}

void OutputBatch::finish() {
    if (!pending_.empty())
        flushGroup();
}

void OutputBatch::flushGroup() {
    std::vector<Pending> group = std::move(pending_);
    pending_.clear();
    // One sync writes the content of every file of the group; each file's own
    // sync in commit() then finds nothing left to write.
    if (::syncfs(directoryFile_.get()) != 0) {
        const std::string reason = std::strerror(errno);
        for (const Pending& output : group)
            failed_(output.input, ConvertError(output.path, reason));
        return;
    }
    std::vector<const Pending*> named;
    for (const Pending& output : group) {
        try {
            output.file->commit();
            named.push_back(&output);
        } catch (const IoError& error) {
            failed_(output.input, ConvertError(output.path, error.what()));
        }
    }
    // The names themselves are durable once the directory is synced.
    if (!named.empty() && ::fsync(directoryFile_.get()) != 0) {
        const std::string reason = std::string("syncing the directory: ") + std::strerror(errno);
        for (const Pending* output : named)
            failed_(output->input, ConvertError(output->path, reason));
    }
}

} // namespace vellaro
