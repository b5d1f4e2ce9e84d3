/*
 * Checks how a FileList fills from a directory, tracks the selected entry and passes its name to a
 * linked FileNameEdit. The filling tests build a TempDir and compare the rows with the expected
 * names, while most selection tests start from Shown, send clicks or keys and count the changed
 * signals. That signal comes both when another entry is reached and after a fill, which leaves
 * nothing selected.
 */
#include "widgets/browser/FileList.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include "support/ListTexts.h"
#include "support/TempDir.h"
#include "widgets/browser/FileNameEdit.h"

using namespace vellaro;
using vellaro::test::ListTexts;
using vellaro::test::TempDir;
using vellaro::test::WriteFileBytes;

namespace {

// Binding creates the socket's entry in the file system, and the entry stays after the descriptor
// is closed.
void makeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must be shorter than sun_path: the copy stops one byte early, and the zeroed
    // address keeps that byte as the terminator.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    // The result is kept so that the descriptor is closed before QCOMPARE, which returns early on
    // a mismatch.
    const int bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::close(fd);
    QCOMPARE(bound, 0);
}

} // namespace

class FileListTest : public QObject {
    Q_OBJECT

private:
    // A shown list of the files "a", "b" and "c", with a name field linked.
    struct Shown {
        TempDir dir;
        FileList list;
        FileNameEdit edit;
        // Built from list, so it must stay declared after it.
        QSignalSpy changes{&list, &FileList::changed};

        Shown() {
            for (const char* name : {"a", "b", "c"})
                WriteFileBytes(dir.file(name), "x");
            list.setNameEdit(&edit);
            // Rows are 13 pixels high, so three entries take 39 and leave empty space below them
            // for a click that hits no entry.
            list.resize(113, 209);
            list.show();
            list.setDirectory(dir.path());
            // Drops the signal sent by the fill, so that tests count from zero.
            changes.clear();
        }

        // visualItemRect answers in viewport coordinates, hence the click goes to the viewport and
        // not to the list itself.
        void click(int row, Qt::KeyboardModifiers modifiers = {}) {
            QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers,
                              list.visualItemRect(list.item(row)).center());
        }
    };

private slots:
    void leavesOutHiddenDirectoriesAndSystemFiles() {
        TempDir dir;
        for (const char* name : {"b.txt", "picture", ".hidden", "A.ANS"})
            WriteFileBytes(dir.file(name), "x");
        std::filesystem::create_directory(dir.file("folder"));
        std::filesystem::create_directory(dir.file(".git"));
        QCOMPARE(::mkfifo(dir.file("pipe").c_str(), 0666), 0);
        makeSocket(dir.file("socket"));
        // Links are judged by what they lead to: only link.txt, which reaches a regular file, is
        // listed. The targets are relative and resolve from the link's own directory.
        std::filesystem::create_symlink("b.txt", dir.file("link.txt"));
        std::filesystem::create_symlink("folder", dir.file("folderlink"));
        std::filesystem::create_symlink("pipe", dir.file("pipelink"));
        std::filesystem::create_symlink("missing", dir.file("dangling"));

        FileList list;
        list.setDirectory(dir.path());
        QCOMPARE(ListTexts(list),
                 (QStringList{QStringLiteral("A.ANS"), QStringLiteral("b.txt"),
                              QStringLiteral("link.txt"), QStringLiteral("picture")}));
    }

    void sortsIgnoringLetterCase() {
        TempDir dir;
        for (const char* name :
             {"zeta", "Beta.txt", "readme", "alpha", "Readme", "10.ans", "9.ans"})
            WriteFileBytes(dir.file(name), "");
        FileList list;
        list.setDirectory(dir.path());
        // Names compare character by character, not as numbers, so "10.ans" precedes "9.ans".
        // "Readme" and "readme" tie when case is ignored, and the capital then goes first.
        QCOMPARE(ListTexts(list), (QStringList{QStringLiteral("10.ans"), QStringLiteral("9.ans"),
                                               QStringLiteral("alpha"), QStringLiteral("Beta.txt"),
                                               QStringLiteral("Readme"), QStringLiteral("readme"),
                                               QStringLiteral("zeta")}));
        QCOMPARE(list.sizeHintForRow(0), 13);
    }

    // A directory of 100 000 files lists whole and in order, and each entry
    // picks its own file, also one whose name is not valid UTF-8.
    void bigDirectoryListedWhole() {
        constexpr int count = 100000;
        // Six padded digits make name order equal number order, so row n must show nameOf(n). The
        // extra byte on 54321 comes after the digits and doesn't move it.
        const auto nameOf = [](int n) {
            char name[16];
            std::snprintf(name, sizeof name, "n%06d", n);
            return n == 54321 ? name + std::string("\xff") : std::string(name);
        };
        TempDir dir;
        // Made out of order, so that listing them sorts.
        for (int i = 0; i < count; ++i) {
            // 7919 shares no factor with 100000, so the product modulo count reaches each number
            // exactly once, starting 0, 7919, 15838. A repeat would fail on O_EXCL. The largest
            // product, 791892081, still fits a 32-bit int.
            const int fd = ::open(dir.file(nameOf(i * 7919 % count)).c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL, 0644);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
        FileList list;
        list.setDirectory(dir.path());
        QCOMPARE(list.count(), count);
        for (int row = 0; row < count; ++row)
            if (list.item(row)->text() != QFile::decodeName(nameOf(row).c_str()))
                QFAIL(qPrintable(
                    QStringLiteral("row %1 shows %2").arg(row).arg(list.item(row)->text())));
        // Row 54321 matters most: its shown text can't represent the invalid byte, yet
        // selectedName() must return the name's exact bytes.
        for (const int row : {0, 54321, count - 1}) {
            list.setCurrentRow(row);
            QCOMPARE(list.selectedName(), nameOf(row));
            QCOMPARE(list.selectedPath(), dir.file(nameOf(row)));
        }
    }

    void startsWithNothingSelectedAndTheMask() {
        Shown shown;
        QCOMPARE(shown.list.selectedPath(), std::string());
        QCOMPARE(shown.edit.text(), QStringLiteral("*.*"));
    }

    void clickFiresOnlyForADifferentEntry() {
        Shown shown;
        shown.click(1);
        QCOMPARE(shown.changes.count(), 1);
        QCOMPARE(shown.list.selectedPath(), shown.dir.file("b"));
        QCOMPARE(shown.edit.text(), QStringLiteral("b"));

        shown.click(1);
        // By Qt's default a Control-click on a selected row deselects it; here "b" must stay
        // selected and no signal may come.
        shown.click(1, Qt::ControlModifier);
        QTest::mouseClick(shown.list.viewport(), Qt::LeftButton, {},
                          QPoint(10, shown.list.viewport()->height() - 5)); // below the entries
        QCOMPARE(shown.changes.count(), 1);
        QCOMPARE(shown.list.selectedName(), std::string("b"));

        shown.click(2);
        QCOMPARE(shown.changes.count(), 2);
        QCOMPARE(shown.edit.text(), QStringLiteral("c"));
    }

    void arrowKeysFireForEachEntryReached() {
        Shown shown;
        shown.click(0);
        QTest::keyClick(&shown.list, Qt::Key_Down);
        QCOMPARE(shown.edit.text(), QStringLiteral("b"));
        QTest::keyClick(&shown.list, Qt::Key_Down);
        QCOMPARE(shown.list.selectedPath(), shown.dir.file("c"));
        QTest::keyClick(&shown.list, Qt::Key_Down); // already at the end
        QTest::keyClick(&shown.list, Qt::Key_Up);
        QCOMPARE(shown.edit.text(), QStringLiteral("b"));
        // One signal for the click on "a", then one each for "b", "c" and "b" again; the Down
        // press at the last row adds none.
        QCOMPARE(shown.changes.count(), 4);
    }

    void refillFiresWithNothingSelected() {
        Shown shown;
        shown.click(0);
        WriteFileBytes(shown.dir.file("new"), "");
        // No item count can be negative, so this value would show that the slot never ran.
        int selectedWhenFired = -2;
        // Reads the selection during the signal, which proves that it is already cleared when
        // listeners are told, not just after refresh() returns.
        connect(&shown.list, &FileList::changed, this,
                [&] { selectedWhenFired = static_cast<int>(shown.list.selectedItems().size()); });
        shown.list.refresh();
        // One for the click and one for the refill: losing the selection adds no signal of its
        // own.
        QCOMPARE(shown.changes.count(), 2);
        QCOMPARE(selectedWhenFired, 0);
        QCOMPARE(shown.edit.text(), QStringLiteral("*.*"));
        QCOMPARE(ListTexts(shown.list), (QStringList{QStringLiteral("a"), QStringLiteral("b"),
                                                     QStringLiteral("c"), QStringLiteral("new")}));

        // The entry selected before the refill counts as a new choice.
        shown.click(0);
        QCOMPARE(shown.changes.count(), 3);
        QCOMPARE(shown.edit.text(), QStringLiteral("a"));
    }

    void nameFieldLinkCanBeReplaced() {
        Shown shown;
        shown.click(0);
        FileNameEdit other;
        shown.list.setNameEdit(&other);
        // A newly linked field takes the selected name at once, without waiting for the next
        // change.
        QCOMPARE(other.text(), QStringLiteral("a"));
        shown.click(2);
        QCOMPARE(other.text(), QStringLiteral("c"));
        // The replaced field keeps its last text, as later choices no longer reach it.
        QCOMPARE(shown.edit.text(), QStringLiteral("a"));
    }

    void unreadableDirectoryListsNothing() {
        FileList list;
        QSignalSpy changes(&list, &FileList::changed);
        list.setDirectory("/no/such/directory");
        QCOMPARE(list.count(), 0);
        // A directory that can't be read still counts as a fill and signals once, even though the
        // list was empty before.
        QCOMPARE(changes.count(), 1);
    }
};

QTEST_MAIN(FileListTest)
#include "FileListTest.moc"
