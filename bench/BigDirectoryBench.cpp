// The file list of a directory of 100 000 entries, beside the same entries
// listed by Qt alone: read by QDir, in the same order, into a bare list.

#include "PairedCase.h"
#include "Suites.h"
#include "WindowPaint.h"

#include "support/TempDir.h"
#include "widgets/browser/FileList.h"

#include <QDir>
#include <QListWidget>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace vellaro::bench {

namespace {

constexpr int EntryCount = 100000;
// The list's size in the main window.
constexpr int ListWidth = 113;
constexpr int ListHeight = 209;

// A directory of EntryCount empty files, made on first use and removed when
// the run ends. The names are not made in their sorted order, so that the
// listing sorts.
const std::string& bigDirectory() {
    static const test::TempDir directory;
    static const bool made = [] {
        for (int i = 0; i < EntryCount; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "art-%05d.txt", (i * 7919) % EntryCount);
            const int fd = ::open(directory.file(name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (fd < 0)
                return false;
            ::close(fd);
        }
        return true;
    }();
    static const std::string none;
    return made ? directory.path() : none;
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
