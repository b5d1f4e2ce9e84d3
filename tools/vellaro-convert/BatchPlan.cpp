/*
 * Works out where each input of a batch will be written and gathers every reason to refuse it,
 * without writing anything. PlanBatch first records the identity of all inputs that exist, then
 * derives each output from stemOf and checks it against the outputs already planned and against
 * those inputs.
 */
#include "BatchPlan.h"

#include <map>
#include <sys/stat.h>

#include "ConvertError.h"

namespace vellaro {

namespace {

// NAME of DIR/NAME.EXT for input; empty when input names no file.
std::string stemOf(const std::string& input) {
    const auto slash = input.find_last_of('/');
    const std::string name = slash == std::string::npos ? input : input.substr(slash + 1);
    if (name.empty() || name == "." || name == "..")
        return {};
    // Only the last extension goes: "x/art.old.ans" gives "art.old".
    const auto dot = name.find_last_of('.');
    // A name that starts with its only dot (".art") keeps it: it has no extension.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Device and inode together identify a file, so two paths or hard links to it compare equal.
struct FileId {
    dev_t device;
    ino_t inode;
    friend bool operator<(const FileId& a, const FileId& b) {
        return a.device != b.device ? a.device < b.device : a.inode < b.inode;
    }
};

} // namespace

BatchPlan PlanBatch(const ConvertOptions& options) {
    BatchPlan plan;
    const char* extension = options.format == ConvertOptions::Format::Png ? ".png" : ".txt";
    std::string directory = options.outputDir;
    // outputDir must not be empty, as back() needs a character; setOption refuses an empty value.
    if (directory.back() != '/')
        directory += '/';

    std::map<std::string, std::string> inputOf; // output -> input
    std::map<FileId, std::string> inputFiles;
    // Adds a line instead of stopping, so that one run shows all the problems.
    const auto refuse = [&](const std::string& path, const std::string& why) {
        plan.refusal += (plan.refusal.empty() ? "" : "\n") + ErrorLine(path, why);
    };
    // A pass of its own, because an output may collide with an input that comes later in the list.
    // Inputs that stat cannot reach are left out here without a refusal.
    for (const std::string& input : options.inputs) {
        struct stat st {};
        if (::stat(input.c_str(), &st) == 0)
            inputFiles.emplace(FileId{st.st_dev, st.st_ino}, input);
    }
    for (const std::string& input : options.inputs) {
        std::string output;
        if (input == "-") {
            refuse(input, "standard input cannot be an input of --output-dir");
        } else if (const std::string stem = stemOf(input); stem.empty()) {
            refuse(input, "names no file to convert");
        } else {
            output = directory + stem + extension;
            // emplace keeps the first entry, so same names the earlier input: "a/art.ans" and
            // "b/art.txt" both lead to "art" and the second is refused.
            const auto [same, added] = inputOf.emplace(output, input);
            if (!added)
                refuse(input, "would be written to " + output + ", as " + same->second +
                                  " is; convert them into different directories");
            struct stat st {};
            // stat follows links, so an output that is a link to an input is caught; an output
            // that does not exist yet cannot be one.
            if (::stat(output.c_str(), &st) == 0) {
                const auto found = inputFiles.find(FileId{st.st_dev, st.st_ino});
                if (found != inputFiles.end())
                    refuse(output, "would overwrite the input " + found->second);
            }
        }
        // Pushed even when empty after a refusal, to keep outputs in step with options.inputs by
        // index.
        plan.outputs.push_back(output);
    }
    return plan;
}

} // namespace vellaro
