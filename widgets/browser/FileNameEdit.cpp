/*
 * Keeps a name's bytes beside its decoded text, since decoding can lose them.
 */
#include "widgets/browser/FileNameEdit.h"

#include <QFile>

namespace vellaro {

FileNameEdit::FileNameEdit(QWidget* parent) : QLineEdit(parent) {}

void FileNameEdit::setFileName(const std::string& name) {
    bytes_ = name;
    shown_ = QFile::decodeName(QByteArray::fromStdString(name));
    setText(shown_);
}

std::string FileNameEdit::fileName() const {
    const QString shown = text();
    // Text edited and then typed back as it was counts as unchanged.
    if (shown == shown_)
        return bytes_;
    return QFile::encodeName(shown).toStdString();
}

} // namespace vellaro
