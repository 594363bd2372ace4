// SPDX-License-Identifier: MIT
// Copying the picture to the clipboard, as the Qt window does: the window model's payloads
// (faces/window/windowmodel.h) under the formats Windows programs read, all with exactly the
// picture's pixels:
//   CF_DIB           the device-independent bitmap (office documents, image editors)
//   "PNG"            the PNG file (the name image editors and browsers register)
//   "image/svg+xml"  the SVG file, titled like the picture
// They replace what the clipboard held. A clipboard that stays busy or cannot take the data throws
// velmora::Exception "Impossible de copier l'image dans le presse-papiers".
//
// Reading a picture off the clipboard (Ctrl+V): the "PNG" format's bytes, which lose nothing,
// else the bitmap (CF_DIB, else CF_DIBV5) as a BMP file (window::BmpFileOfPackedDib). Data larger
// than the largest picture file read (kMaxPictureFileBytes) is refused with the clipboard named as
// its source; a clipboard that stays busy throws "Impossible de lire le presse-papiers".
#pragma once

#include <windows.h>

#include <optional>

#include "faces/window/windowmodel.h"

namespace velmora::win32 {

// The name Windows programs register for PNG files on the clipboard; SVG files go under their MIME
// type.
inline constexpr wchar_t kPngFormat[] = L"PNG";

void CopyToClipboard(HWND owner, const window::ClipboardCopy& copy);

// Whether the clipboard holds a picture in a format read here, or text.
bool ClipboardHoldsPicture();
bool ClipboardHoldsText();
// The clipboard's picture as the bytes of a picture file; nothing when it holds none.
std::optional<Bytes> ClipboardPicture(HWND owner);

}  // namespace velmora::win32
