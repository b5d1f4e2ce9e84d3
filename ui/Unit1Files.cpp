// The file browser's side of the main window: loading the picked file and
// Save As.

#include "ui/Unit1.h"

#include <QFile>
#include <QPushButton>

#include "platform/DirectoryEntries.h"
#include "platform/Messages.h"
#include "settings/Settings.h"
#include "textfile/ColorTextReader.h"
#include "textfile/ColorTextWriter.h"
#include "textfile/KeptPictures.h"
#include "ui/Hourglass.h"
#include "ui/WriteArea.h"
#include "widgets/browser/DirectoryList.h"
#include "widgets/browser/FileList.h"
#include "widgets/browser/FileNameEdit.h"

namespace vellaro {

namespace {

// How much of the name field survives the file list's refill after a save.
constexpr int KeptNameLength = 100;

// The name field's first KeptNameLength characters, in the file system's
// bytes: its name's own bytes when it is no longer than that.
std::string keptName(const FileNameEdit& field) {
    const QString text = field.text();
    if (text.size() <= KeptNameLength)
        return field.fileName();
    // Never half of a surrogate pair.
    const int count = KeptNameLength - int(text.at(KeptNameLength - 1).isHighSurrogate());
    return QFile::encodeName(text.left(count)).toStdString();
}

} // namespace

void TfrmPrincipal::lbArqsChange() {
    const std::string path = lbArqs->selectedPath();
    if (path.empty())
        return;
    // No undo snapshot: Undo keeps going back to the last press in the grid.
    // A failed load raises before the grid is told, so it keeps showing the
    // picture it has.
    KeepPicture(StartDir);
    ReadPictureText(path);
    MarkPictureStored();
    dg1->invalidateGrid();
}

void TfrmPrincipal::pbGravaClick() {
    HideCursor();
    // The picked file's own bytes while the field shows its name unchanged.
    const std::string name = dfNome->fileName();
    if (name.empty() || name.find('*') != std::string::npos) {
        ShowErrorMessage("Please enter a valid name at field below the Save button.");
        return;
    }
    // Without a directory shown (started in one that was removed) the name
    // stays empty, which the writer refuses; never a file in "/".
    const std::string& directory = lbDirs->directory();
    const std::string target = directory.empty() ? std::string() : JoinPath(directory, name);
    if (AlertOW && FileExists(target) && !AskAlertQuestion("File already exists. Overwrite?"))
        return;
    if (!ChooseWriteArea())
        return;

    const Hourglass hourglass(*pbGrava);
    // A file that cannot be created has shown its own message; the list is
    // refreshed all the same.
    if (WritePictureText(target))
        NotePictureSaved(SelectionRect);
    // The refill resets the field to the mask.
    const std::string kept = keptName(*dfNome);
    lbArqs->refresh();
    dfNome->setFileName(kept);
}

} // namespace vellaro
