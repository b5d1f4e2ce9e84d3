// The file list of a directory of 100 000 entries, beside the same entries
// listed by Qt alone: read by QDir, in the same order, into a bare list.

#include <QDir>
#include <QListWidget>

#include "FilledDirectory.h"
#include "PairedCase.h"
#include "Suites.h"
#include "WindowPaint.h"
#include "widgets/browser/FileList.h"

namespace vellaro::bench {

namespace {

constexpr int EntryCount = 100000;
// The list's size in the main window.
constexpr int ListWidth = 113;
constexpr int ListHeight = 209;

// A directory of EntryCount empty files, made on first use and removed when
// the run ends.
const std::string& bigDirectory() {
    static const FilledDirectory directory(EntryCount);
    return directory.path();
}

// Lists the big directory in list once an iteration, until the list has
// painted: what a user waits for at start-up and at every change of
// directory.
template <class List, class Fill> void timeListing(benchmark::State& state, List& list, Fill fill) {
    if (bigDirectory().empty()) {
        state.SkipWithError("the directory could not be made");
        return;
    }
    list.resize(ListWidth, ListHeight);
    WaitForPaint(list, true);
    for (auto _ : state) {
        fill();
        WaitForPaint(*list.viewport());
    }
    if (list.count() != EntryCount)
        state.SkipWithError("the list does not show every entry");
}

} // namespace

void RegisterBigDirectoryBenchmarks() {
    PairedCase listing;
    listing.name = "file list, a directory of 100 000 files listed until painted";
    listing.baselineName = "QDir's listing of them in a bare QListWidget";
    listing.goal.maxRatio = 2;
    listing.goal.maxSeconds = 0.3;
    AddPairedCase(
        listing,
        [](benchmark::State& state) {
            FileList list;
            timeListing(state, list, [&] { list.setDirectory(bigDirectory()); });
        },
        [](benchmark::State& state) {
            QListWidget list;
            // Entries of one height, as the file list's are: laid out without
            // asking each one its size.
            list.setUniformItemSizes(true);
            const QDir directory(QString::fromStdString(bigDirectory()));
            timeListing(state, list, [&] {
                list.clear();
                list.addItems(directory.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
            });
        },
        [](benchmark::internal::Benchmark* bench) {
            bench->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
        });
}

} // namespace vellaro::bench
