// The file browser's side of the main window: loading the picked file and
// Save As.

#include "ui/Unit1.h"

#include "platform/DirectoryEntries.h"
#include "platform/DirectoryList.h"
#include "platform/FileList.h"
#include "platform/Messages.h"
#include "settings/Settings.h"
#include "textfile/ColorTextReader.h"
#include "textfile/ColorTextWriter.h"
#include "ui/Hourglass.h"
#include "ui/WriteArea.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace vellaro {

namespace {

// How much of the name field survives the file list's refill after a save.
constexpr int KeptNameLength = 100;

// The first count characters of text, never half of a surrogate pair.
QString firstCharacters(const QString& text, int count) {
    if (text.size() > count && text.at(count - 1).isHighSurrogate())
        --count;
    return text.left(count);
}

} // namespace

void TfrmPrincipal::lbArqsChange() {
    const std::string path = lbArqs->selectedPath();
    if (path.empty())
        return;
    // No undo snapshot: Undo keeps going back to the last press in the grid.
    // A failed load raises before the grid is told, so it keeps showing the
    // picture it has.
    ReadPictureText(path);
    dg1->invalidateGrid();
}

void TfrmPrincipal::pbGravaClick() {
    HideCursor();
    const QString name = dfNome->text();
    if (name.isEmpty() || name.contains(QLatin1Char('*'))) {
        ShowErrorMessage("Please enter a valid name at field below the Save button.");
        return;
    }
    // Without a directory shown (started in one that was removed) the name
    // stays empty, which the writer refuses; never a file in "/".
    const std::string& directory = lbDirs->directory();
    const std::string target = directory.empty()
                                   ? std::string()
                                   : JoinPath(directory, QFile::encodeName(name).toStdString());
    if (AlertOW && FileExists(target) && !AskAlertQuestion("File already exists. Overwrite?"))
        return;
    if (!ChooseWriteArea())
        return;

    const Hourglass hourglass(*pbGrava);
    // A file that cannot be created has shown its own message; the list is
    // refreshed all the same.
    WritePictureText(target);
    // The refill resets the field to the mask.
    const QString kept = firstCharacters(dfNome->text(), KeptNameLength);
    lbArqs->refresh();
    dfNome->setText(kept);
}

} // namespace vellaro
