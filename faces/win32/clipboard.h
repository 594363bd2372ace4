// SPDX-License-Identifier: MIT
// Copying the picture to the clipboard, as the Qt window does: the window model's payloads
// (faces/window/windowmodel.h) under the formats Windows programs read, all with exactly the
// picture's pixels:
//   CF_DIB           the device-independent bitmap (office documents, image editors)
//   "PNG"            the PNG file (the name image editors and browsers register)
//   "image/svg+xml"  the SVG file, titled like the picture
// They replace what the clipboard held. A clipboard that stays busy or cannot take the data throws
// velmora::Exception "Impossible de copier l'image dans le presse-papiers".
#pragma once

#include <windows.h>

#include "faces/window/windowmodel.h"

namespace velmora::win32 {

// The name Windows programs register for PNG files on the clipboard; SVG files go under their MIME
// type.
inline constexpr wchar_t kPngFormat[] = L"PNG";

void CopyToClipboard(HWND owner, const window::ClipboardCopy& copy);

}  // namespace velmora::win32
