// SPDX-License-Identifier: MIT
// The open dialog (Ctrl+O): asks for one existing file in Qt's own file dialog, dressed and placed
// as the save dialog (faces/qt/savedialog.h).
//
// Settings, as the window gives them:
//   title        the dialog's caption (« Ouvrir une image… »)
//   nameFilter   its one file type, in Qt's form: "Images (*.bmp *.png *.jpg *.jpeg)". The list
//                shows folders and the files that match a pattern in any case (a.JPG too).
//   fileName     the file confirmed last; the next dialog opens in its folder. Empty at first;
//                unchanged by a cancelled dialog.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace velmora {

class OpenDialog : public QObject {
    Q_OBJECT

public:
    explicit OpenDialog(QWidget* owner);

    void setTitle(const QString& title) { title_ = title; }
    void setNameFilter(const QString& filter) { nameFilter_ = filter; }
    const QString& fileName() const noexcept { return fileName_; }

    // Shows the dialog modally; true when the user chose an existing file (then in fileName()),
    // false when the dialog was cancelled or closed.
    bool exec();

private:
    QWidget* owner_;
    QString title_;
    QString nameFilter_;
    QString fileName_;
};

}  // namespace velmora
