// SPDX-License-Identifier: MIT
// The save dialog: the system's own dialog for saving a file (GetSaveFileNameW, explorer style),
// modal over the application.
//
//   file types       those the window model saves (faces/window/windowmodel.h): "bmp" matching
//                    "*.bmp"
//   default ext.     the first one's: a name typed without an extension gets ".bmp"
//   options          no read-only box, resizable, no question before replacing an existing file
//   title, folder    the system's defaults
//   FileName         empty at first; every confirmed dialog stores the full name confirmed, and the
//                    next one opens with it. A cancelled dialog leaves it as it was.
//   placement        once laid out, centred horizontally on the monitor of the application's
//                    active window (of `owner` when none is active), with one third of the
//                    monitor's remaining height above it
//
// The name buffer holds 32768 characters (the longest name Windows accepts), so no name a user can
// type is lost for want of room.
//
// The open dialog (Ctrl+O) is the system's dialog for opening a file (GetOpenFileNameW, explorer
// style), placed the same way: title kOpenDialogTitle, one file type kOpenFilterName of the
// patterns the window model reads (window::OpenFilePatterns), no read-only box, and the file must
// exist. FileName as above: the next dialog opens in the last confirmed file's folder.
//
// The dialog library is loaded the first time a dialog is asked for; where it cannot be, the
// dialog throws velmora::Exception with kSaveDialogUnavailable or kOpenDialogUnavailable.
#pragma once

#include <windows.h>

#include <string>

namespace velmora::win32 {

class SaveDialog {
public:
    // Shows the dialog; true when the user confirmed a name, now in FileName.
    bool Execute(HWND owner);

    std::wstring FileName;
};

class OpenDialog {
public:
    // Shows the dialog; true when the user chose a file, now in FileName.
    bool Execute(HWND owner);

    std::wstring FileName;
};

}  // namespace velmora::win32
