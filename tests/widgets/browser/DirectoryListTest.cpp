/*
 * Opens directories in a DirectoryList by call, double click and Enter key, and checks the
 * entries, the icons, the linked FileList and the error cases. Each test builds a small Tree on
 * disk and compares the list with it. Showing a directory also changes the working directory of
 * the whole process, so that is saved before each test and restored after it. The two tests about
 * permissions do their work through RunUnprivileged() and hand back a number, where 0 means
 * success.
 */
#include "widgets/browser/DirectoryList.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include "platform/DirectoryEntries.h"
#include "platform/IoError.h"
#include "support/AnsweredBoxes.h"
#include "support/ListTexts.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"
#include "widgets/browser/FileList.h"
#include "widgets/browser/FolderIcon.h"

using namespace vellaro;
using namespace vellaro::test;
namespace fs = std::filesystem;

namespace {

int rowOf(const QListWidget& list, const QString& text) {
    const QList<QListWidgetItem*> found = list.findItems(text, Qt::MatchExactly);
    // The path's entries stand above the subdirectories, so the last match prefers a subdirectory
    // when a directory in the path has the same name. Without a match the result is -1.
    return found.isEmpty() ? -1 : list.row(found.last());
}

// What a double click is: press, release, double click, release.
void doubleClick(QListWidget& list, const QPoint& where) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, where);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, where);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, where);
}

void doubleClick(QListWidget& list, const QString& text) {
    doubleClick(list, list.visualItemRect(list.item(rowOf(list, text))).center());
}

// A directory "pictures" with subdirectories "B", "a" and ".cache" and a file,
// below a temporary directory; links resolved, as the system reports them.
struct Tree {
    TempDir temp;
    // The members are initialised in the order they are declared, and each builds on the one
    // before, so that order has to stay. The path is made canonical because a temporary directory
    // may be reached through a link, and comparisons with the working directory would then fail.
    std::string root = fs::canonical(temp.path()).string();
    std::string pictures = root + "/pictures";

    Tree() {
        // create_directories() makes missing parents too, so "pictures" comes into being with the
        // first entry and the files can be written afterwards.
        for (const char* sub : {"B", "a", ".cache", "a/deeper"})
            fs::create_directories(pictures + "/" + sub);
        WriteFileBytes(pictures + "/top.txt", "x");
        WriteFileBytes(pictures + "/a/inner.txt", "x");
    }
};

QImage iconOf(const QListWidget& list, int row) {
    // QIcon has no comparison of its own, so icons are compared as 16 x 16 images.
    return list.item(row)->icon().pixmap(16, 16).toImage();
}

} // namespace

class DirectoryListTest : public QObject {
    Q_OBJECT

    std::string startDirectory_;

private slots:
    void init() { startDirectory_ = CurrentDirectory(); }
    // Qt Test calls this after a failed test as well, so one failure does not leave the next test
    // in a strange directory.
    void cleanup() { QCOMPARE(::chdir(startDirectory_.c_str()), 0); }

    void showsThePathFromRootThenSubdirectories() {
        Tree tree;
        DirectoryList list;
        list.showDirectory(tree.pictures + "/a/../"); // resolved by the system

        QStringList expected{QStringLiteral("/")};
        // For /tmp/x/pictures the list starts with "/", "tmp", "x" and "pictures".
        for (const auto& part : fs::path(tree.pictures).relative_path())
            expected << QString::fromStdString(part.string());
        // Taken before the subdirectories are added, so it is the row of the shown directory
        // itself: 3 in a path of four entries.
        const int depth = static_cast<int>(expected.size()) - 1;
        // Case is ignored in sorting, which puts "a" before "B". The hidden ".cache" and the file
        // top.txt do not appear.
        expected << QStringLiteral("a") << QStringLiteral("B");
        QCOMPARE(ListTexts(list), expected);

        QCOMPARE(list.directory(), tree.pictures);
        QCOMPARE(CurrentDirectory(), tree.pictures);
        QCOMPARE(list.currentRow(), depth);
        QCOMPARE(list.sizeHintForRow(0), 16);
    }

    // The path shows open folders, the subdirectories closed ones; the two
    // differ, and each fills its 16 x 16 pixels to the edges.
    void entriesShowOpenAndClosedFolders() {
        Tree tree;
        DirectoryList list;
        list.showDirectory(tree.pictures);
        const QImage open = FolderIcon(true).pixmap(16, 16).toImage();
        const QImage closed = FolderIcon(false).pixmap(16, 16).toImage();
        QVERIFY(open != closed);
        for (const QImage& folder : {open, closed}) {
            QCOMPARE(folder.size(), QSize(16, 16));
            // Opaque at the left and right edges halfway down and near the bottom, but transparent
            // in the top right corner, so the picture is a folder's outline and not a filled
            // square.
            QVERIFY(qAlpha(folder.pixel(0, 8)) == 255 && qAlpha(folder.pixel(15, 8)) == 255);
            QVERIFY(qAlpha(folder.pixel(8, 14)) == 255 && qAlpha(folder.pixel(15, 0)) == 0);
        }
        // The last two are "a" and "B".
        for (int row = 0; row < list.count(); ++row)
            QCOMPARE(iconOf(list, row), row < list.count() - 2 ? open : closed);
    }

    void linkedFileListFollows() {
        Tree tree;
        DirectoryList list;
        FileList files;
        list.showDirectory(tree.pictures);
        // Linked after a directory is already shown, so the file list has to catch up at once and
        // not at the next change.
        list.setFileList(&files);
        QCOMPARE(files.directory(), tree.pictures);
        QCOMPARE(files.count(), 1);
        // A relative name, taken from "pictures", where the call above has left both the list and
        // the process.
        list.showDirectory("a");
        QCOMPARE(files.directory(), tree.pictures + "/a");
        QCOMPARE(files.item(0)->text(), QStringLiteral("inner.txt"));
    }

    void doubleClickOpensAnEntry() {
        Tree tree;
        DirectoryList list;
        FileList files;
        list.setFileList(&files);
        list.show();
        list.showDirectory(tree.pictures);
        // Created after the first showDirectory(), so that change is not counted.
        QSignalSpy shown(&list, &DirectoryList::directoryChanged);

        QTest::mouseClick(
            list.viewport(), Qt::LeftButton, {},
            list.visualItemRect(list.item(rowOf(list, QStringLiteral("a")))).center());
        QCOMPARE(CurrentDirectory(), tree.pictures); // one click only moves the highlight

        doubleClick(list, QStringLiteral("a"));
        QCOMPARE(CurrentDirectory(), tree.pictures + "/a");
        QCOMPARE(list.directory(), tree.pictures + "/a");
        QCOMPARE(files.item(0)->text(), QStringLiteral("inner.txt"));
        // The clicks and the double click together must open the directory once only.
        QCOMPARE(shown.count(), 1);

        // Up again, through the entry of an ancestor.
        doubleClick(list, QStringLiteral("pictures"));
        QCOMPARE(CurrentDirectory(), tree.pictures);
        QCOMPARE(files.item(0)->text(), QStringLiteral("top.txt"));
    }

    void enterOpensTheCurrentEntry_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }

    void enterOpensTheCurrentEntry() {
        QFETCH(int, key);
        Tree tree;
        DirectoryList list;
        FileList files;
        list.setFileList(&files);
        list.showDirectory(tree.pictures);
        // The row of the shown directory is current after showDirectory(), and the first
        // subdirectory is the row below it.
        QTest::keyClick(&list, Qt::Key_Down); // from "pictures" to "a"
        QTest::keyClick(&list, Qt::Key(key));
        QCOMPARE(CurrentDirectory(), tree.pictures + "/a");
        QCOMPARE(ListTexts(list).last(), QStringLiteral("deeper"));
        QCOMPARE(files.directory(), tree.pictures + "/a");
    }

    void missingDirectoryRaisesAndChangesNothing() {
        Tree tree;
        DirectoryList list;
        list.showDirectory(tree.pictures);
        const QStringList before = ListTexts(list);
        try {
            list.showDirectory(tree.pictures + "/gone");
            // Reached only if nothing was thrown; without it, a call that wrongly succeeded would
            // pass unnoticed here.
            QFAIL("no IoError");
        } catch (const IoError& error) {
            QCOMPARE(error.what(), "No such file or directory");
        }
        // The path has to be checked before the list is rebuilt; otherwise the old entries would
        // be gone by the time the error is raised.
        QCOMPARE(ListTexts(list), before);
        QCOMPARE(CurrentDirectory(), tree.pictures);
    }

    // Root ignores permissions, so an ordinary user tries these in a child.
    void lockedDirectoryIsReportedNotEntered() {
        Tree tree;
        fs::create_directory(tree.pictures + "/locked");
        // Mode 0 takes away all access, so an ordinary user can see the name in its parent but
        // cannot enter the directory.
        QCOMPARE(::chmod((tree.pictures + "/locked").c_str(), 0), 0);
        DirectoryList list;
        list.show();
        list.showDirectory(tree.pictures);
        const int lockedRow = rowOf(list, QStringLiteral("locked"));
        // Row and position are worked out beforehand, so the child only has to click and look.
        const QPoint where = list.visualItemRect(list.item(lockedRow)).center();

        const int result = RunUnprivileged([&] {
            // Created inside the child because the box appears there; the record would not reach
            // the parent, which gets the result only as a number.
            AnsweredBoxes boxes;
            doubleClick(list, where);
            const bool stayed = list.directory() == tree.pictures &&
                                CurrentDirectory() == tree.pictures &&
                                list.item(lockedRow)->text() == QLatin1String("locked");
            // The default handler's box, as for every run-time error.
            const bool reported = boxes.shown.size() == 1 &&
                                  boxes.shown[0].icon == QMessageBox::Critical &&
                                  boxes.shown[0].text == QLatin1String("Permission denied.");
            return stayed && reported ? 0 : 1;
        });
        QCOMPARE(result, 0);
    }

    void enterableButUnreadableShowsNoSubdirectories() {
        Tree tree;
        // 0711 lets other users enter the directory but not read its names. Showing it therefore
        // succeeds, and the list ends with the directory's own entry, with no error and no
        // subdirectories.
        QCOMPARE(::chmod(tree.pictures.c_str(), 0711), 0);
        DirectoryList list;
        const int result = RunUnprivileged([&] {
            list.showDirectory(tree.pictures);
            return list.directory() == tree.pictures &&
                           ListTexts(list).last() == QLatin1String("pictures")
                       ? 0
                       : 1;
        });
        QCOMPARE(result, 0);
    }
};

QTEST_MAIN(DirectoryListTest)
#include "DirectoryListTest.moc"
