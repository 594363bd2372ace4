// SPDX-License-Identifier: MIT
// A file dropped on the window (WM_DROPFILES): the window says it takes dropped files with its
// extended style WS_EX_ACCEPTFILES, which is all DragAcceptFiles sets, so that shell32.dll, which
// names the files, is loaded at the first drop only and not at every start.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <optional>
#include <string>

namespace velmora::win32 {

// The full name of the first file of a drop, as the system gives it (backslashes), and the drop's
// memory released; nothing when it names no file or shell32.dll cannot be loaded.
std::optional<std::wstring> TakeDroppedFile(HDROP drop);

}  // namespace velmora::win32
