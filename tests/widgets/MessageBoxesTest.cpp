/*
 * Checks the message boxes that appear for error messages, for yes or no questions and for
 * exceptions that leave a guarded handler. An AnsweredBoxes object stands in for the user: it
 * supplies the answer and records each box, and the tests then compare the title, text, icon and
 * buttons recorded. Messages and questions go through the handler installed with
 * SetMessageHandler(), while errors from RunGuarded() and Guarded() reach the default handler
 * without one being installed.
 */
#include "widgets/MessageBoxes.h"

#include <cerrno>
#include <stdexcept>

#include <QPushButton>
#include <QTest>

#include "platform/IoError.h"
#include "support/AnsweredBoxes.h"
#include "widgets/Application.h"
#include "widgets/DefaultErrorHandler.h"

using namespace vellaro;
using namespace vellaro::test;

class MessageBoxesTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests; the default error handler's boxes are expected to carry this
    // title.
    void initTestCase() { Application.Title = "Vellaro"; }

    void errorBox() {
        AnsweredBoxes boxes;
        MessageBoxes handler;
        SetMessageHandler(&handler);
        ShowErrorMessage("File creation recused by Operating System.");
        // The handler is a local object, so it is taken out before the checks: a failing QCOMPARE
        // returns at once, and the pointer would outlive the object.
        SetMessageHandler(nullptr);

        QCOMPARE(boxes.shown.size(), 1u);
        const ShownBox& box = boxes.shown[0];
        QCOMPARE(box.title, QStringLiteral("Error"));
        QCOMPARE(box.text, QStringLiteral("File creation recused by Operating System."));
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    void alertQuestion_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("No") << int(QMessageBox::No) << false;
        // NoButton stands for giving no answer, in which case the box's default button, Yes,
        // decides.
        QTest::newRow("default") << int(QMessageBox::NoButton) << true;
    }

    void alertQuestion() {
        QFETCH(int, answer);
        QFETCH(bool, yes);
        AnsweredBoxes boxes;
        // For the "default" row the answer is left unset instead of being set to NoButton.
        if (answer != QMessageBox::NoButton)
            boxes.answer = QMessageBox::StandardButton(answer);
        MessageBoxes handler;
        SetMessageHandler(&handler);
        const bool got = AskAlertQuestion("File already exists. Overwrite?");
        SetMessageHandler(nullptr);

        QCOMPARE(got, yes);
        QCOMPARE(boxes.shown.size(), 1u);
        const ShownBox& box = boxes.shown[0];
        QCOMPARE(box.title, QStringLiteral("Alert"));
        QCOMPARE(box.text, QStringLiteral("File already exists. Overwrite?"));
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.defaultButton, QMessageBox::Yes);
    }

    // An error leaving a handler is shown by the default handler, the rest of
    // the handler is skipped, and the next event is handled as usual.
    void guardedHandlerIsAbandoned_data() {
        QTest::addColumn<bool>("ioError");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        // The default handler ends the message with a full stop, but adds none where one is
        // already there, as the "Done." row shows.
        QTest::newRow("IoError") << true << "No such file or directory"
                                 << "No such file or directory.";
        QTest::newRow("other error") << false << "Unable to write to /x/VELLRO.INI"
                                     << "Unable to write to /x/VELLRO.INI.";
        QTest::newRow("full stop already there") << false << "Done."
                                                 << "Done.";
    }

    void guardedHandlerIsAbandoned() {
        QFETCH(bool, ioError);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        AnsweredBoxes boxes;
        QPushButton button;
        int started = 0;
        int finished = 0;
        bool fail = true;
        // The lambdas hold references, so clearing fail further down changes what the second click
        // does without connecting again.
        QObject::connect(&button, &QPushButton::clicked, &button, [&] {
            // The exception has to be caught in here, because Qt does not support exceptions that
            // pass through its signal and event code.
            RunGuarded([&] {
                ++started;
                if (fail && ioError)
                    throw IoError(message.toStdString());
                if (fail)
                    throw std::runtime_error(message.toStdString());
                ++finished;
            });
        });

        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(started, 1);
        QCOMPARE(finished, 0);
        QCOMPARE(boxes.shown.size(), 1u);
        QCOMPARE(boxes.shown[0].title, QStringLiteral("Vellaro"));
        QCOMPARE(boxes.shown[0].icon, QMessageBox::Critical);
        QCOMPARE(boxes.shown[0].text, shown);
        QCOMPARE(boxes.shown[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

        fail = false;
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(finished, 1);
        // Still the one box from the first click: a handler that completes shows nothing.
        QCOMPARE(boxes.shown.size(), 1u);
    }

    // Guarded() forwards the signal's arguments to a member handler.
    void guardedMemberHandler() {
        struct Receiver {
            int sum = 0;
            void add(int value) {
                // Adds before it throws, so the sum shows that the failing call did reach the
                // member: 5 - 2 = 3.
                sum += value;
                if (value < 0)
                    throw IoError::fromErrno(ENOSPC);
            }
        } receiver;
        AnsweredBoxes boxes;
        auto handler = Guarded(&receiver, &Receiver::add);
        handler(5);
        // The error ends inside the wrapper, so this call returns normally and the test can go on
        // to read the sum.
        handler(-2);
        QCOMPARE(receiver.sum, 3);
        QCOMPARE(boxes.shown.size(), 1u);
        QCOMPARE(boxes.shown[0].text, QStringLiteral("No space left on device."));
    }
};

QTEST_MAIN(MessageBoxesTest)
#include "MessageBoxesTest.moc"
