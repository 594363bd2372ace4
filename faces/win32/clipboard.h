// SPDX-License-Identifier: MIT
// Copying a picture to the clipboard as a device-independent bitmap (CF_DIB): the BMP file's
// information header and pixel rows, so a paste gives exactly the picture's pixels.
//
// PackedDib gives those bytes; CopyToClipboard puts them on the clipboard in place of what it held.
// A clipboard that stays busy or cannot take the data throws velmora::Exception
// "Impossible de copier l'image dans le presse-papiers".
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "engine/barcode/raster.h"

namespace velmora::win32 {

std::vector<std::uint8_t> PackedDib(const Bitmap& picture);

void CopyToClipboard(HWND owner, const Bitmap& picture);

}  // namespace velmora::win32
