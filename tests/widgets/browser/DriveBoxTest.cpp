/*
 * Operates a DriveBox with real key and mouse events and compares the volume it names with the
 * directory a linked DirectoryList shows. Apart from the first test, each hands the box a callable
 * returning the mounted volumes, so entry indexes follow that vector's order. Choosing a volume
 * also changes the process's working directory, which is why init() records it and cleanup() puts
 * it back.
 */
#include "widgets/browser/DriveBox.h"

#include <filesystem>
#include <unistd.h>

#include <QAbstractItemView>
#include <QTest>

#include "platform/DirectoryEntries.h"
#include "support/AnsweredBoxes.h"
#include "support/TempDir.h"
#include "widgets/browser/DirectoryList.h"

using namespace vellaro;
using namespace vellaro::test;
namespace fs = std::filesystem;

namespace {

// Two directories that stand in for mounted volumes, and one that went away.
struct Volumes {
    TempDir first;
    TempDir second;
    // Symbolic links are resolved because these paths are compared as strings with the working
    // directory. The initialisers read first and second, so those must stay declared above.
    std::string one = fs::canonical(first.path()).string();
    std::string two = fs::canonical(second.path()).string();
    // Never created, so entering it fails.
    std::string gone = one + "-unmounted";

    // Fixes the indexes the tests pass to choose(): 0 is "/", 1 is one, 2 is two and 3 is gone.
    std::vector<std::string> operator()() const { return {"/", one, two, gone}; }
};

// Chooses the entry at index from the box's drop-down list, as a user does.
void choose(DriveBox& box, int index) {
    QTest::keyClick(&box, Qt::Key_F4);
    QAbstractItemView* view = box.view();
    QVERIFY(view->isVisible());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(index, 0)).center());
    QVERIFY(!view->isVisible());
}

} // namespace

class DriveBoxTest : public QObject {
    Q_OBJECT

    std::string startDirectory_;

private slots:
    void init() { startDirectory_ = CurrentDirectory(); }
    void cleanup() { QCOMPARE(::chdir(startDirectory_.c_str()), 0); }

    void listsThisMachinesVolumesRootFirst() {
        DriveBox box;
        QVERIFY(box.count() >= 1);
        QCOMPARE(box.itemText(0), QStringLiteral("/"));
    }

    void choosingAVolumeShowsItsDirectory() {
        Volumes volumes;
        fs::create_directory(volumes.two + "/art");
        DirectoryList list;
        // std::cref makes the box call this very object instead of a copy; volumes is declared
        // first and so outlives the box.
        DriveBox box(nullptr, std::cref(volumes));
        box.setDirectoryList(&list);

        choose(box, 2);
        QCOMPARE(list.directory(), volumes.two);
        QCOMPARE(CurrentDirectory(), volumes.two);

        // Each volume keeps the directory last shown on it.
        list.showDirectory("art");
        // Leaves volume two while the list stands in its "art", the place the next choice of index
        // 2 must restore.
        choose(box, 1);
        QCOMPARE(list.directory(), volumes.one);
        choose(box, 2);
        QCOMPARE(list.directory(), volumes.two + "/art");

        // Unless it went away meanwhile.
        list.showDirectory(volumes.one);
        fs::remove(volumes.two + "/art");
        choose(box, 2);
        QCOMPARE(list.directory(), volumes.two);
    }

    void followsTheDirectoryList() {
        TempDir temp;
        const std::string outer = fs::canonical(temp.path()).string();
        const std::string inner = outer + "/inner";
        fs::create_directories(inner + "/a");
        DirectoryList list;
        // Listed before the volume it is mounted on, so the longest match must win.
        DriveBox box(nullptr, [&] { return std::vector<std::string>{"/", inner, outer}; });
        box.setDirectoryList(&list);
        list.showDirectory(inner + "/a");
        // All three volumes contain this path: taking the first match would give "/", the last one
        // outer.
        QCOMPARE(box.volume(), inner);
        list.showDirectory(outer);
        QCOMPARE(box.volume(), outer);
        list.showDirectory("/");
        QCOMPARE(box.volume(), std::string("/"));
    }

    void unreachableVolumeIsReportedAndTheBoxGoesBack() {
        AnsweredBoxes boxes;
        Volumes volumes;
        DirectoryList list;
        DriveBox box(nullptr, std::cref(volumes));
        box.setDirectoryList(&list);
        // Gives the box a known volume to return to when the choice fails.
        list.showDirectory(volumes.one);

        choose(box, 3);
        QCOMPARE(boxes.shown.size(), 1u);
        QCOMPARE(boxes.shown[0].icon, QMessageBox::Critical);
        QCOMPARE(boxes.shown[0].text, QStringLiteral("No such file or directory."));
        QCOMPARE(list.directory(), volumes.one);
        QCOMPARE(box.volume(), volumes.one);
    }

    void refreshKeepsTheVolumeShown() {
        Volumes volumes;
        std::vector<std::string> mounted{"/", volumes.two};
        DriveBox box(nullptr, [&] { return mounted; });
        box.setCurrentIndex(1);
        // Moves volumes.two from index 1 to 2, so a box that merely kept its index would now show
        // volumes.one.
        mounted = {"/", volumes.one, volumes.two};
        box.refreshVolumes();
        QCOMPARE(box.count(), 3);
        QCOMPARE(box.volume(), volumes.two);
    }
};

QTEST_MAIN(DriveBoxTest)
#include "DriveBoxTest.moc"
