// SPDX-License-Identifier: MIT
// The save dialog: asks for the name of a file to save, in Qt's own file dialog (not the desktop's,
// so that it works without a desktop and its texts follow the program's French translation).
//
// Settings, as the window gives them:
//   filter        "description|pattern" pairs separated by "|" ("bmp|*.bmp"); a pattern may list
//                 several masks separated by ";". The dialog lists the descriptions ("bmp"), the
//                 first selected at opening, and shows only folders and the files that match the
//                 selected pattern.
//   defaultSuffix appended, after a ".", to a typed name that has no extension while a type whose
//                 pattern names no single extension is selected; a type whose first mask is
//                 "*.ext" gives "ext" instead (a name typed while "png" is selected gets ".png").
//   fileName      the full name (folder and file) confirmed last; the next dialog opens with it, and
//                 so in its folder. Empty at first; unchanged by a cancelled dialog.
// The caption is the dialog's own "save as" caption. Sizes and dates in its list are French, as
// its other texts, whatever the system's locale.
// Choosing an existing file asks no question. There is no limit to the length of a name.
//
// Placement: once laid out, the dialog is moved so that it is centred horizontally on the monitor
// of the application's active window (of the owner when none is active), with one third of the
// monitor's remaining height above it and two thirds below (each share rounded toward zero). The
// monitor's area is its work area (without panels). A dialog larger than that area (a large scale
// factor, QT_SCALE_FACTOR=2 on a small screen) is first shrunk to it, so that it stays whole on the
// screen and its buttons within reach.
#pragma once

#include <functional>

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace velmora {

class SaveDialog : public QObject {
    Q_OBJECT

public:
    explicit SaveDialog(QWidget* owner);

    void setFilter(const QString& filter) { filter_ = filter; }
    void setDefaultSuffix(const QString& suffix) { defaultSuffix_ = suffix; }
    const QString& fileName() const noexcept { return fileName_; }

    // Shows the dialog modally; true when the user confirmed a name (then in fileName()), false
    // when the dialog was cancelled or closed.
    bool exec();

    // What the window's file dialogs share (the open dialog too, faces/qt/opendialog.h): Qt's own
    // dialog, the list's sizes and dates in French, and the placement above, on anchor's monitor.
    static void dress(QFileDialog& dialog, QWidget* anchor);

    // Shows a file dialog over the active window (the owner when none is), dressed, set up by
    // `setUp`, then gives activation and focus back as they were; true with the first file chosen
    // in `fileName` when confirmed, false (fileName unchanged) when cancelled or closed.
    static bool run(QWidget* owner, const std::function<void(QFileDialog&)>& setUp,
                    QString& fileName);

    // The top-left corner of a dialog of the given outer size on a monitor's area.
    static QPoint placementOn(const QRect& monitor, const QSize& outer);

    // The filter turned into Qt's name filters: "bmp|*.bmp" gives "bmp (*.bmp)".
    static QStringList nameFilters(const QString& filter);
    // The extension a type's pattern names by its first mask: "*.png;*.PNG" gives "png"; empty for
    // "*" or "*.*".
    static QString suffixOf(const QString& pattern);

private:
    QWidget* owner_;
    QString filter_;
    QString defaultSuffix_;
    QString fileName_;
};

}  // namespace velmora
