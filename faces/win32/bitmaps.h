// SPDX-License-Identifier: MIT
// GDI bitmaps for the image controls.
//
// LoadBitmapResource: the bitmap resource of that name in the program's file (names compare without
// regard to case), as a device-independent bitmap keeping the resource's bits per pixel and
// palette. A missing resource throws ResourceNotFound "Ressource <name> non trouvée".
//
// ToScreenBitmap: a 24-bit device-independent bitmap holding the picture's pixels exactly. Throws
// velmora::Exception "Ressources système insuffisantes" when the system has no room for it.
//
// The caller owns the bitmaps returned (DeleteObject).
#pragma once

#include <windows.h>

#include <string_view>

#include "engine/barcode/raster.h"

namespace velmora::win32 {

HBITMAP LoadBitmapResource(HINSTANCE module, std::string_view name);

HBITMAP ToScreenBitmap(const Bitmap& picture);

}  // namespace velmora::win32
