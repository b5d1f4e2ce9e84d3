/*
 * Starts the real editor as a child process with a style name that holds an escape sequence and a
 * line break, collects its stderr, and checks how the warning about that name was printed. The
 * editor runs in a temporary directory, so nothing it writes there outlives the test.
 */
#include <QProcess>
#include <QTest>

#include "support/TempDir.h"

using namespace vellaro::test;
using namespace Qt::StringLiterals;

class EditorProgramTest : public QObject {
    Q_OBJECT

private slots:
    // Qt's warnings quote outside text, here an argument of Qt's own: it
    // reaches stderr escaped, on one line, and cannot drive the terminal.
    void qtWarningsAreShownEscaped() {
        TempDir dir;
        QProcess editor;
        editor.setWorkingDirectory(QString::fromStdString(dir.path()));
        editor.start(QStringLiteral(VELLARO_EDITOR),
                     {u"-style"_s, QString::fromUtf8("\x1b]0;owned\x07\nforged")});
        QVERIFY(editor.waitForStarted(10000));
        QByteArray said;
        while (!said.contains("passed, ignoring it") && editor.waitForReadyRead(20000))
            said += editor.readAllStandardError();
        editor.kill();
        editor.waitForFinished(10000);
        // Picks up what arrived after the loop's last read, so that the checks see the whole
        // output.
        said += editor.readAllStandardError();
        QVERIFY2(said.contains("vellaro: QApplication: invalid style override "
                               "'\\x1b]0;owned\\x07\\nforged' passed, ignoring it."),
                 said.constData());
        // The escaped text being there does not rule out a raw copy beside it, so both raw forms
        // are looked for too.
        QVERIFY(!said.contains('\x1b'));
        QVERIFY(!said.contains("\nforged"));
    }
};

QTEST_GUILESS_MAIN(EditorProgramTest)
#include "EditorProgramTest.moc"
