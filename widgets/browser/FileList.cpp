#include "widgets/browser/FileList.h"

#include <QFile>

#include "platform/DirectoryEntries.h"
#include "widgets/browser/BrowserItemDelegate.h"
#include "widgets/browser/FileNameEdit.h"

namespace vellaro {

namespace {

constexpr int RowHeight = 13;

} // namespace

FileList::FileList(QWidget* parent) : QListWidget(parent) {
    SetUpBrowserList(*this, RowHeight);
    connect(this, &QListWidget::itemSelectionChanged, this, &FileList::noteSelection);
    try {
        setDirectory(CurrentDirectory());
    } catch (const std::exception&) {
        // No current directory to start with: the list stays empty until the
        // directory list gives it one.
    }
}

std::string FileList::selectedName() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? std::string() : names_[std::size_t(row(selected.first()))];
}

std::string FileList::selectedPath() const {
    const std::string name = selectedName();
    return name.empty() ? name : JoinPath(directory_, name);
}

void FileList::setNameEdit(FileNameEdit* edit) {
    disconnect(nameLink_);
    if (!edit)
        return;
    nameLink_ = connect(this, &FileList::nameChanged, edit, &FileNameEdit::setFileName);
    edit->setFileName(nameFieldText());
}

void FileList::setDirectory(const std::string& directory) {
    directory_ = directory;
    refresh();
}

void FileList::refresh() {
    // Clearing the old selection is part of the refill, not a change of its own.
    filling_ = true;
    clear();
    names_ = ListRegularFiles(directory_);
    QStringList shown;
    shown.reserve(qsizetype(names_.size()));
    for (const std::string& name : names_)
        shown.append(QFile::decodeName(name.c_str()));
    // All in one insertion: the view's work for each insertion would
    // otherwise grow with the entries already listed.
    addItems(shown);
    filling_ = false;
    reportedRow_ = -1;
    emit nameChanged(nameFieldText());
    emit changed();
}

QItemSelectionModel::SelectionFlags FileList::selectionCommand(const QModelIndex& index,
                                                               const QEvent* event) const {
    // Once a file is selected only another file replaces it: a click on the
    // empty part of the list, or Ctrl with a click or Space on the selected
    // entry, would otherwise clear it, and with it a name typed into the field.
    const auto command = QListWidget::selectionCommand(index, event);
    if (!index.isValid() || command.testFlag(QItemSelectionModel::Deselect))
        return QItemSelectionModel::NoUpdate;
    return command;
}

void FileList::noteSelection() {
    if (filling_)
        return;
    const QList<QListWidgetItem*> selected = selectedItems();
    const int selectedRow = selected.isEmpty() ? -1 : row(selected.first());
    if (selectedRow == reportedRow_)
        return;
    reportedRow_ = selectedRow;
    emit nameChanged(nameFieldText());
    emit changed();
}

std::string FileList::nameFieldText() const {
    const std::string name = selectedName();
    return name.empty() ? std::string(Mask) : name;
}

} // namespace vellaro
