// SPDX-License-Identifier: MIT
#include "faces/qt/opendialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>

#include "faces/qt/savedialog.h"

namespace velmora {

// Turns the file dialog shared with SaveDialog into an open dialog: SaveDialog::run() applies the
// settings lambda before showing it and writes fileName_ only when a file is confirmed.
OpenDialog::OpenDialog(QWidget* owner) : QObject(owner), owner_(owner) {}

bool OpenDialog::exec()
{
    return SaveDialog::run(owner_, [this](QFileDialog& dialog) {
        dialog.setWindowTitle(title_);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(nameFilter_);
        // Only the folder is given, so no file is preselected.
        if (!fileName_.isEmpty()) dialog.setDirectory(QFileInfo(fileName_).absolutePath());
    }, fileName_);
}

}  // namespace velmora
