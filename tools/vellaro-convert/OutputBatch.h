#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ConvertError.h"
#include "platform/FileDescriptor.h"
#include "platform/ReplacingFile.h"

namespace vellaro {

// Writes the outputs of a batch into one directory, each as the editor saves
// (platform/ReplacingFile.h: the previous file stays whole unless the new
// content is complete), with the syncs that make them durable grouped: a
// group's files are written without a name, then one sync of the file system
// makes all their content durable, then each takes its name, then one sync of
// the directory makes the names durable. An output counts as written only
// once its group's syncs have succeeded.
//
// Calling sequence: add() for each output, then finish(); an output still
// pending when the batch is destroyed is dropped, its previous file kept.
//
// Error handling: each output that fails (creating, writing, syncing, naming)
// is passed to the failure handler with the system's reason, and the others
// go on.
class OutputBatch {
public:
    using FailureHandler = std::function<void(std::size_t input, const ConvertError& error)>;

    // Raises ConvertError about directory when it cannot be opened.
    OutputBatch(const std::string& directory, FailureHandler failed);

    // Writes bytes towards path, a file of the directory, for the input
    // numbered input.
    void add(std::size_t input, const std::string& path, std::string_view bytes);

    // Makes every output added so far durable under its name.
    void finish();

private:
    struct Pending {
        std::size_t input;
        std::string path;
        std::unique_ptr<ReplacingFile> file;
    };

    void flushGroup();

    std::string directory_;
    FileDescriptor directoryFile_;
    FailureHandler failed_;
    std::size_t groupSize_;
    std::vector<Pending> pending_;
};

} // namespace vellaro
