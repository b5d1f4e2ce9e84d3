// A save's cost beside the directory it goes into: a conversion, and the
// editor's Save As, into a directory of 100 000 entries, beside the same into
// an empty directory. Each save replaces the file of the one before, so that
// every one goes the whole way: a hidden name, the rename and the syncs.

#include "BenchPictures.h"
#include "FilledDirectory.h"
#include "PairedCase.h"
#include "ProcessMemory.h"
#include "Suites.h"
#include "picture/Picture.h"
#include "support/TempDir.h"
#include "textfile/ColorTextWriter.h"

namespace vellaro::bench {

namespace {

constexpr int EntryCount = 100000;

// Made on first use, removed when the run ends; the big directory is apart
// from the file list's, which must keep its count of entries.
const std::string& fullDirectory() {
    static const FilledDirectory directory(EntryCount);
    return directory.path();
}

const std::string& emptyDirectory() {
    static const test::TempDir directory;
    return directory.path();
}

// A whole picture of dense colours, as a file for the converter to read.
const std::string& pictureFile() {
    static const test::TempDir directory;
    static const std::string path = [] {
        TCellPicture picture;
        FillDenseColours(picture);
        test::WriteFileBytes(directory.file("picture.txt"),
                             EncodePictureText(picture, WholePicture));
        return directory.file("picture.txt");
    }();
    return path;
}

// One whole conversion into directory per iteration, as a script runs it.
void timeConversion(benchmark::State& state, const std::string& directory) {
    if (directory.empty()) {
        state.SkipWithError("the directory could not be made");
        return;
    }
    TimeConversions(state, pictureFile(), directory);
}

// The editor's Save As into directory per iteration: the picture written
// through the call the button makes, in this process, by its processor time
// (the kernel's included): the waits for the device's syncs vary with what
// else the machine writes, not with the directory.
void timeSaveAs(benchmark::State& state, const std::string& directory) {
    if (directory.empty()) {
        state.SkipWithError("the directory could not be made");
        return;
    }
    FillDenseColours(Picture);
    SelectionRect = WholePicture;
    const std::string target = directory + "/pic.txt";
    for (auto _ : state)
        if (!WritePictureText(target)) {
            state.SkipWithError("the save failed");
            return;
        }
}

} // namespace

void RegisterSaveDirectoryBenchmarks() {
    PairedCase convert;
    convert.name = "vellaro-convert, a picture saved into a directory of 100 000 entries";
    convert.baselineName = "the same into an empty directory";
    convert.goal.maxRatio = 1.2;
    AddPairedCase(
        convert, [](benchmark::State& state) { timeConversion(state, fullDirectory()); },
        [](benchmark::State& state) { timeConversion(state, emptyDirectory()); },
        [](benchmark::internal::Benchmark* bench) {
            bench->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
        });

    PairedCase saveAs;
    saveAs.name = "editor, Save As of a whole picture into a directory of 100 000 entries";
    saveAs.baselineName = "the same into an empty directory";
    saveAs.goal.maxRatio = 1.2;
    AddPairedCase(
        saveAs, [](benchmark::State& state) { timeSaveAs(state, fullDirectory()); },
        [](benchmark::State& state) { timeSaveAs(state, emptyDirectory()); },
        [](benchmark::internal::Benchmark* bench) {
            bench->Iterations(50)->Unit(benchmark::kMicrosecond);
        });
}

} // namespace vellaro::bench
