/*
 * Builds modal message boxes and hands each to a replaceable runner, or to exec() when none is
 * installed. The handler's std::string methods convert from UTF-8 and call the free functions,
 * which all end in show() and then run(). The runner is shared by the whole process, so a new one
 * applies to every later box.
 */
#include "widgets/MessageBoxes.h"

#include <QApplication>
#include <QLabel>

#include "widgets/Application.h"

namespace vellaro {

namespace {

// Built on first use, so a runner can be set even while other statics are still being initialised.
MessageBoxRunner& runner() {
    static MessageBoxRunner current;
    return current;
}

QMessageBox::StandardButton run(QMessageBox& box) {
    if (runner())
        return runner()(box);
    return QMessageBox::StandardButton(box.exec());
}

// A box over the active window, modal for the whole application.
QMessageBox::StandardButton show(QMessageBox::Icon icon, const QString& caption,
                                 const QString& text, QMessageBox::StandardButtons buttons,
                                 QMessageBox::StandardButton defaultButton,
                                 const QString& detail = {}) {
    // activeWindow() is null when none of the application's windows has the focus; the box then
    // has no parent, and the modality set next still blocks the other windows.
    QMessageBox box(icon, caption, text, buttons, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.setInformativeText(detail);
    // What a server said is shown as it is, never read as markup.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        label->setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    return run(box);
}

} // namespace

void SetMessageBoxRunner(MessageBoxRunner newRunner) {
    runner() = std::move(newRunner);
}

void ShowErrorBox(const QString& text, const QString& detail) {
    show(QMessageBox::NoIcon, QStringLiteral("Error"), text, QMessageBox::Ok, QMessageBox::Ok,
         detail);
}

bool AskAlertBox(const QString& text) {
    // Escape picks No, the only button with the No role, so dismissing the box gives false.
    return show(QMessageBox::Warning, QStringLiteral("Alert"), text,
                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

void ShowExceptionBox(const QString& text) {
    QString message = text;
    // "Disk full" becomes "Disk full.", while "Disk full." and an empty text stay as they are.
    if (!message.isEmpty() && !message.endsWith(u'.'))
        message += u'.';
    show(QMessageBox::Critical, QString::fromStdString(Application.Title), message, QMessageBox::Ok,
         QMessageBox::Ok);
}

void MessageBoxes::showError(const std::string& text) {
    ShowErrorBox(QString::fromStdString(text));
}

void MessageBoxes::showError(const std::string& text, const std::string& detail) {
    ShowErrorBox(QString::fromStdString(text), QString::fromStdString(detail));
}

bool MessageBoxes::askAlert(const std::string& text) {
    return AskAlertBox(QString::fromStdString(text));
}

} // namespace vellaro
