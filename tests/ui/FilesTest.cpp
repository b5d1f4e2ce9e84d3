#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "MainWindowFixture.h"
#include "ModalDialog.h"
#include "RunAsUser.h"
#include "platform/DirectoryEntries.h"
#include "settings/Settings.h"
#include "support/ListTexts.h"
#include "ui/Forms.h"
#include "widgets/browser/DirectoryList.h"
#include "widgets/browser/FileList.h"

using namespace vellaro;
using namespace vellaro::test;
namespace fs = std::filesystem;

namespace {

// The main window browsing the folder "pics" of its start directory, which
// holds three pictures: a.txt (a red A on navy), b.ans (a B, read as ANSI)
// and c.txt (a black C).
struct Browsing : MainWindow {
    std::string pics;
    TfrmPrincipal& form;

    Browsing() : pics(makePics()), form(start()) { form.lbDirs->showDirectory(pics); }

    std::string makePics() {
        const std::string path = fs::canonical(dir.path()).string() + "/pics";
        fs::create_directory(path);
        WriteFileBytes(path + "/a.txt", "\x03"
                                        "04,02A");
        WriteFileBytes(path + "/b.ans", "B");
        WriteFileBytes(path + "/c.txt", "C");
        return path;
    }
    std::string pic(const std::string& name) const { return pics + "/" + name; }

    void clickFile(const QString& name) {
        const QList<QListWidgetItem*> found = form.lbArqs->findItems(name, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(name));
        QTest::mouseClick(form.lbArqs->viewport(), Qt::LeftButton, {},
                          form.lbArqs->visualItemRect(found.first()).center());
    }
    void typeInGrid(int col, int row, const char* text) {
        clickCell(col, row);
        QTest::keyClicks(form.dg1, QLatin1String(text));
    }
    void saveAs(const QString& name) {
        form.dfNome->setText(name);
        QTest::mouseClick(form.pbGrava, Qt::LeftButton);
    }
};

const TCharCell RedA = Cell(9, 4, 'A');
const TCharCell SilverB = Cell(7, 0, 'B');
const TCharCell BlackC = Cell(0, 15, 'C');

} // namespace

class FilesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitApplication(); }

    // As a user finds a folder: pick it in the directory list and press Enter.
    // The file list shows its pictures, leaving out hidden files, directories
    // and pipes, and a click opens one.
    void browseAndOpen() {
        MainWindow w;
        const std::string pics = fs::canonical(w.dir.path()).string() + "/pics";
        fs::create_directories(pics + "/sub");
        WriteFileBytes(pics + "/hello.txt", "Hi");
        WriteFileBytes(pics + "/.hidden", "x");
        QCOMPARE(::mkfifo((pics + "/pipe").c_str(), 0666), 0);
        TfrmPrincipal& form = w.start();

        const QList<QListWidgetItem*> entry =
            form.lbDirs->findItems(QStringLiteral("pics"), Qt::MatchExactly);
        QCOMPARE(entry.size(), 1);
        QTest::mouseClick(form.lbDirs->viewport(), Qt::LeftButton, {},
                          form.lbDirs->visualItemRect(entry.first()).center());
        QTest::keyClick(form.lbDirs, Qt::Key_Return);
        QCOMPARE(form.lbDirs->directory(), pics);
        QCOMPARE(CurrentDirectory(), pics);
        QCOMPARE(StartDir, fs::canonical(w.dir.path()).string());
        QCOMPARE(ListTexts(*form.lbArqs), QStringList{QStringLiteral("hello.txt")});
        QCOMPARE(form.dfNome->text(), QStringLiteral("*.*"));

        QTest::mouseClick(form.lbArqs->viewport(), Qt::LeftButton, {},
                          form.lbArqs->visualItemRect(form.lbArqs->item(0)).center());
        QCOMPARE(Picture[0][0], Cell(0, 15, 'H'));
        QCOMPARE(Picture[1][0], Cell(0, 15, 'i'));
        QCOMPARE(form.dfNome->text(), QStringLiteral("hello.txt"));
        QCOMPARE(w.shownPixel(0, 0, 0, 0), QRgb(Palette[15]));
        QVERIFY(w.boxes.shown.empty());
    }

    // A click loads at once, with no snapshot for Undo: Undo goes back to
    // the last press in the grid, not to the picture before the load.
    void loadKeepsUndo() {
        Browsing b;
        QVERIFY(!b.form.pbUndo->isEnabled());
        PaintSpy grid(b.gridView());
        b.clickFile(QStringLiteral("a.txt"));
        QCOMPARE(Picture[0][0], RedA);
        QVERIFY(grid.paintedWhole());
        QCOMPARE(b.shownPixel(0, 0, 0, 0), QRgb(Palette[4]));
        QVERIFY(!b.form.pbUndo->isEnabled());

        b.typeInGrid(3, 3, "z");
        b.clickFile(QStringLiteral("c.txt"));
        QCOMPARE(Picture[0][0], BlackC);
        QCOMPARE(Picture[3][3], TCharCell{});
        QVERIFY(b.form.pbUndo->isEnabled());
        QTest::mouseClick(b.form.pbUndo, Qt::LeftButton);
        // The picture of the press at (3, 3): a.txt, before the z.
        QCOMPARE(Picture[0][0], RedA);
        QCOMPARE(Picture[3][3], TCharCell{});
    }

    void arrowKeysLoadEachFile() {
        Browsing b;
        b.clickFile(QStringLiteral("a.txt"));
        QTest::keyClick(b.form.lbArqs, Qt::Key_Down);
        QCOMPARE(Picture[0][0], SilverB);
        QCOMPARE(b.form.dfNome->text(), QStringLiteral("b.ans"));
        QTest::keyClick(b.form.lbArqs, Qt::Key_Down);
        QCOMPARE(Picture[0][0], BlackC);
        QTest::keyClick(b.form.lbArqs, Qt::Key_Up);
        QCOMPARE(Picture[0][0], SilverB);
        QCOMPARE(b.form.dfNome->text(), QStringLiteral("b.ans"));
    }

    // Clicking the file already selected leaves the edited picture alone;
    // another file and then this one loads it again.
    void selectedFileIsNotReloaded() {
        Browsing b;
        b.clickFile(QStringLiteral("a.txt"));
        b.typeInGrid(0, 0, "q");
        b.clickFile(QStringLiteral("a.txt"));
        QCOMPARE(Picture[0][0], Cell(0, 15, 'q'));
        b.clickFile(QStringLiteral("c.txt"));
        b.clickFile(QStringLiteral("a.txt"));
        QCOMPARE(Picture[0][0], RedA);
    }

    // A listed file that cannot be loaded when picked: the default handler
    // shows why, the picture stays, and the browser goes on working.
    void failedLoad_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("vanished") << "remove"
                                  << "No such file or directory.";
        QTest::newRow("directory") << "directory"
                                   << "Is a directory.";
        QTest::newRow("unreadable") << "unreadable"
                                    << "Permission denied.";
    }

    void failedLoad() {
        QFETCH(QString, change);
        QFETCH(QString, message);
        if (change == QLatin1String("unreadable") && ::geteuid() == 0) {
            QCOMPARE(RunTestAsUser("failedLoad:unreadable"), 0);
            return;
        }
        Browsing b;
        b.clickFile(QStringLiteral("a.txt"));
        const TCellPicture before = Picture;
        const TCellRect area = SelectionRect;

        const std::string victim = b.pic("c.txt");
        fs::remove(victim);
        if (change == QLatin1String("directory"))
            fs::create_directory(victim);
        if (change == QLatin1String("unreadable")) {
            WriteFileBytes(victim, "C");
            QCOMPARE(::chmod(victim.c_str(), 0), 0);
        }
        PaintSpy grid(b.gridView());
        grid.paintedWhole(); // the load of a.txt
        b.clickFile(QStringLiteral("c.txt"));

        QCOMPARE(b.boxes.shown.size(), 1u);
        QCOMPARE(b.boxes.shown[0].title, QStringLiteral("Vellaro"));
        QCOMPARE(b.boxes.shown[0].icon, QMessageBox::Critical);
        QCOMPARE(b.boxes.shown[0].text, message);
        QVERIFY(Picture == before);
        QCOMPARE(SelectionRect, area);
        QVERIFY(!grid.paintedWhole());

        b.clickFile(QStringLiteral("b.ans"));
        QCOMPARE(Picture[0][0], SilverB);
        QCOMPARE(b.boxes.shown.size(), 1u);
    }

    // A listed directory that has gone when it is opened: the default
    // handler's box, as for a file, and the list stays where it was.
    void vanishedDirectory() {
        Browsing b;
        fs::create_directory(b.pic("sub"));
        b.form.lbDirs->showDirectory(b.pics);
        const QList<QListWidgetItem*> found =
            b.form.lbDirs->findItems(QStringLiteral("sub"), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        b.form.lbDirs->setCurrentItem(found.first());
        fs::remove(b.pic("sub"));
        QTest::keyClick(b.form.lbDirs, Qt::Key_Return);

        QCOMPARE(b.boxes.shown.size(), 1u);
        QCOMPARE(b.boxes.shown[0].title, QStringLiteral("Vellaro"));
        QCOMPARE(b.boxes.shown[0].icon, QMessageBox::Critical);
        QCOMPARE(b.boxes.shown[0].text, QStringLiteral("No such file or directory."));
        QCOMPARE(b.form.lbDirs->directory(), b.pics);
    }

    void invalidName_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("mask") << "*.*";
        QTest::newRow("star inside") << "pic*.txt";
    }

    // Refused before anything else, after the cursor is hidden.
    void invalidName() {
        QFETCH(QString, name);
        Browsing b;
        b.typeInGrid(0, 0, "Hi");
        b.saveAs(name);
        QCOMPARE(b.boxes.shown.size(), 1u);
        const ShownBox& box = b.boxes.shown[0];
        QCOMPARE(box.title, QStringLiteral("Error"));
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box.text,
                 QStringLiteral("Please enter a valid name at field below the Save button."));
        QCOMPARE(ListRegularFiles(b.pics), (std::vector<std::string>{"a.txt", "b.ans", "c.txt"}));
        QCOMPARE(b.form.dg1->currentCell(), QPoint(200, 100));
        QCOMPARE(b.form.dfNome->text(), name);
    }

    // With Smart Sel on, the content bounds go to the directory shown; the
    // list then shows the new file, unselected, and the field keeps the name.
    void saveNewFile() {
        Browsing b;
        b.typeInGrid(2, 1, "Hi");
        b.form.dfNome->clear();
        QTest::keyClicks(b.form.dfNome, QStringLiteral("art.txt"));
        QTest::mouseClick(b.form.pbGrava, Qt::LeftButton);

        QCOMPARE(ReadFileBytes(b.pic("art.txt")), std::string("Hi\r\n"));
        QVERIFY(!fs::exists(b.dir.file("art.txt")));
        QCOMPARE(SelectionRect, (TCellRect{2, 1, 3, 1}));
        QVERIFY(b.boxes.shown.empty());
        QCOMPARE(ListTexts(*b.form.lbArqs),
                 (QStringList{QStringLiteral("a.txt"), QStringLiteral("art.txt"),
                              QStringLiteral("b.ans"), QStringLiteral("c.txt")}));
        QVERIFY(b.form.lbArqs->selectedItems().isEmpty());
        QCOMPARE(b.form.dfNome->text(), QStringLiteral("art.txt"));
        QCOMPARE(b.form.dg1->currentCell(), QPoint(200, 100));
        QVERIFY(!b.form.pbGrava->testAttribute(Qt::WA_SetCursor));

        // Nothing is selected after the save, so a click on the saved file
        // loads it.
        ClearPicture();
        b.clickFile(QStringLiteral("art.txt"));
        QCOMPARE(Picture[0][0], Cell(0, 15, 'H'));
    }

    void overwrite_data() {
        QTest::addColumn<bool>("alert");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("asked, Yes") << true << int(QMessageBox::Yes) << true;
        QTest::newRow("asked, No") << true << int(QMessageBox::No) << false;
        QTest::newRow("AlertOW off") << false << int(QMessageBox::Yes) << true;
    }

    void overwrite() {
        QFETCH(bool, alert);
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        Browsing b;
        AlertOW = alert;
        b.boxes.answer = QMessageBox::StandardButton(answer);
        b.typeInGrid(0, 0, "new");
        b.clickFile(QStringLiteral("c.txt"));
        b.typeInGrid(0, 0, "new");
        b.saveAs(QStringLiteral("c.txt"));

        QCOMPARE(ReadFileBytes(b.pic("c.txt")), std::string(replaced ? "new\r\n" : "C"));
        QCOMPARE(b.boxes.shown.size(), alert ? 1u : 0u);
        if (alert) {
            const ShownBox& box = b.boxes.shown[0];
            QCOMPARE(box.title, QStringLiteral("Alert"));
            QCOMPARE(box.text, QStringLiteral("File already exists. Overwrite?"));
            QCOMPARE(box.icon, QMessageBox::Warning);
            QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(box.defaultButton, QMessageBox::Yes);
        }
        // Declined, the command stops before the list is refilled.
        QCOMPARE(b.form.lbArqs->selectedItems().isEmpty(), replaced);
    }

    // A picked file's name keeps its bytes on the way to Save As, also when
    // they are not valid UTF-8: saving asks the question and replaces that
    // very file, the next save too; an edited name is the text typed.
    void pickedNameKeepsItsBytes() {
        Browsing b;
        b.boxes.answer = QMessageBox::Yes;
        WriteFileBytes(b.pic("caf\xe9.txt"), "old");
        b.form.lbArqs->refresh();
        const QString shown = QFile::decodeName("caf\xe9.txt");
        b.clickFile(shown);
        QCOMPARE(b.form.dfNome->text(), shown);
        b.typeInGrid(0, 0, "new");
        QTest::mouseClick(b.form.pbGrava, Qt::LeftButton);
        QCOMPARE(b.boxes.shown.size(), 1u);
        QCOMPARE(ReadFileBytes(b.pic("caf\xe9.txt")), std::string("new\r\n"));
        const QStringList files{QStringLiteral("a.txt"), QStringLiteral("b.ans"),
                                QStringLiteral("c.txt"), shown};
        QCOMPARE(ListTexts(*b.form.lbArqs), files);

        QCOMPARE(b.form.dfNome->text(), shown);
        b.typeInGrid(0, 0, "2nd");
        QTest::mouseClick(b.form.pbGrava, Qt::LeftButton);
        QCOMPARE(b.boxes.shown.size(), 2u);
        QCOMPARE(ReadFileBytes(b.pic("caf\xe9.txt")), std::string("2nd\r\n"));
        QCOMPARE(ListTexts(*b.form.lbArqs), files);

        // Typed over, the name is the text: a new file.
        b.form.dfNome->end(false);
        QTest::keyClicks(b.form.dfNome, QStringLiteral("x"));
        QTest::mouseClick(b.form.pbGrava, Qt::LeftButton);
        QCOMPARE(b.boxes.shown.size(), 2u);
        QVERIFY(fs::exists(b.pic(QFile::encodeName(shown + QLatin1String("x")).toStdString())));
    }

    // An empty picture's bounds hold no cell: the file is empty.
    void smartSelOnBlankPicture() {
        Browsing b;
        b.saveAs(QStringLiteral("blank.txt"));
        QVERIFY(fs::exists(b.pic("blank.txt")));
        QCOMPARE(fs::file_size(b.pic("blank.txt")), 0u);
        QCOMPARE(SelectionRect, (TCellRect{80, 50, -1, -1}));
    }

    // With Smart Sel off the rectangle is chosen in the selection dialog.
    void chosenRectangle_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    void chosenRectangle() {
        QFETCH(bool, confirm);
        Browsing b;
        SmartSel = false;
        b.typeInGrid(0, 1, "abcdef");
        b.typeInGrid(0, 2, "ghijkl");
        const TCellRect before = SelectionRect;

        WhenShown dialog(*dlgSelection, [&] {
            CellGrid* grid = dlgSelection->dg2;
            QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, QPoint(2 * 8 + 4, 16 + 8));
            QTest::mouseMove(grid->viewport(), QPoint(4 * 8 + 4, 2 * 16 + 8));
            QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {},
                                QPoint(4 * 8 + 4, 2 * 16 + 8));
            QTest::mouseClick(confirm ? dlgSelection->pbOk : dlgSelection->pbCancel,
                              Qt::LeftButton);
        });
        b.saveAs(QStringLiteral("part.txt"));

        QVERIFY(dialog.shown);
        QVERIFY(!dlgSelection->isVisible());
        if (confirm) {
            QCOMPARE(ReadFileBytes(b.pic("part.txt")), std::string("cde\r\nijk\r\n"));
            QCOMPARE(SelectionRect, (TCellRect{2, 1, 4, 2}));
        } else {
            QVERIFY(!fs::exists(b.pic("part.txt")));
            QCOMPARE(SelectionRect, before);
        }
        QVERIFY(b.boxes.shown.empty());
    }

    // Started in a directory that was removed, the browser shows none: Save
    // As refuses as for a file that cannot be made, and writes nothing in "/".
    void removedStartDirectory() {
        MainWindow w;
        fs::create_directory(w.dir.file("gone"));
        fs::current_path(w.dir.file("gone"));
        fs::remove(w.dir.file("gone"));
        TfrmPrincipal& form = w.start();
        QVERIFY(StartDir.empty());
        QVERIFY(form.lbDirs->directory().empty());
        w.boxes.shown.clear(); // the start-up's own: no current directory
        SmartSel = true;
        const std::string name = "vellaro-test-" + std::to_string(::getpid()) + ".txt";
        QVERIFY(!fs::exists("/" + name));
        form.dfNome->setText(QString::fromStdString(name));
        QTest::mouseClick(form.pbGrava, Qt::LeftButton);
        QCOMPARE(w.boxes.shown.size(), 1u);
        QCOMPARE(w.boxes.shown[0].title, QStringLiteral("Error"));
        QCOMPARE(w.boxes.shown[0].text,
                 QStringLiteral("File creation recused by Operating System."));
        const bool madeInRoot = fs::exists("/" + name);
        fs::remove("/" + name);
        QVERIFY(!madeInRoot);
    }

    // Saved under its full name; the field then keeps its first 100 characters.
    void longName() {
        Browsing b;
        b.typeInGrid(0, 0, "x");
        const QString name = QString(116, QLatin1Char('n')) + QStringLiteral(".txt");
        b.saveAs(name);
        QCOMPARE(ReadFileBytes(b.pic(name.toStdString())), std::string("x\r\n"));
        QCOMPARE(b.form.dfNome->text(), name.left(100));
        QVERIFY(ListTexts(*b.form.lbArqs).contains(name));
    }

    // The hourglass shows over the button while the file is written, and is
    // gone afterwards, also when writing failed.
    void hourglass_data() {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QList<bool>>("hourglassAtMessage");
        QTest::newRow("not created")
            << ""
            << "missing/x.txt"
            << QStringList{QStringLiteral("File creation recused by Operating System.")}
            << QList<bool>{true};
        // A device that takes no byte: the write itself fails, which the
        // default handler shows after the command was abandoned.
        QTest::newRow("write failed")
            << "/dev"
            << "full"
            << QStringList{QStringLiteral("File already exists. Overwrite?"),
                           QStringLiteral("No space left on device.")}
            << QList<bool>{false, false};
    }

    void hourglass() {
        QFETCH(QString, directory);
        QFETCH(QString, name);
        QFETCH(QStringList, messages);
        QFETCH(QList<bool>, hourglassAtMessage);
        if (!directory.isEmpty() && !fs::exists(directory.toStdString()))
            QSKIP("no /dev/full here");
        Browsing b;
        b.typeInGrid(0, 0, "Hi");
        if (!directory.isEmpty())
            b.form.lbDirs->showDirectory(directory.toStdString());

        QStringList shown;
        QList<bool> waiting;
        SetMessageBoxRunner([&](QMessageBox& box) {
            shown << box.text();
            waiting << (b.form.pbGrava->testAttribute(Qt::WA_SetCursor) &&
                        b.form.pbGrava->cursor().shape() == Qt::WaitCursor);
            return box.standardButtons() & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok;
        });
        b.saveAs(name);

        QCOMPARE(shown, messages);
        QCOMPARE(waiting, hourglassAtMessage);
        QVERIFY(!b.form.pbGrava->testAttribute(Qt::WA_SetCursor));
        QCOMPARE(b.form.dfNome->text(), name);
    }
};

QTEST_MAIN(FilesTest)
#include "FilesTest.moc"
