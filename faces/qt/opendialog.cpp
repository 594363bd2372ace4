// SPDX-License-Identifier: MIT
#include "faces/qt/opendialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include "faces/qt/savedialog.h"
#include "faces/qt/velmoraapplication.h"

namespace velmora {

OpenDialog::OpenDialog(QWidget* owner) : QObject(owner), owner_(owner) {}

bool OpenDialog::exec()
{
    const QPointer<QWidget> active = QApplication::activeWindow();
    const QPointer<QWidget> focus = QApplication::focusWidget();
    QWidget* anchor = active != nullptr ? active.data() : owner_;
    const QPointer<QWidget> back = anchor;
    QFileDialog dialog(anchor, title_);
    SaveDialog::dress(dialog, anchor);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(nameFilter_);
    if (!fileName_.isEmpty()) dialog.setDirectory(QFileInfo(fileName_).absolutePath());

    const int result = dialog.exec();
    VelmoraApplication::restoreActivation(back, focus);
    if (result != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return false;
    fileName_ = chosen.first();
    return true;
}

}  // namespace velmora
