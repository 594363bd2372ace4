// SPDX-License-Identifier: MIT
// Printing the picture shown (Ctrl+P) on Win32: the system's print dialog (PrintDlgW), then one
// page of the document named after the picture ("Velmora 1 2 3"): the picture at true size in
// whole device dots, centred on the paper, its numbers under it (faces/window/printpage.h).
//
// Each picture pixel is stretched to its block of whole dots by StretchDIBits in COLORONCOLOR mode,
// which repeats pixels and never blends them; the numbers are drawn in Arial, centred under the
// picture.
//
// Failures throw velmora::Exception: kNoPrinter when the system has no printer, kPageTooSmall when
// the printable area cannot hold the picture at one dot a pixel, kPrintFailed when the printer or
// the dialog fails. A document begun is aborted on any failure.
#pragma once

#include <windows.h>

#include <string_view>

#include "engine/barcode/raster.h"
#include "faces/window/printpage.h"
#include "faces/window/windowmodel.h"

namespace velmora::win32 {

// The print dialog, then the picture shown printed; nothing when the dialog is cancelled or
// nothing is drawn yet.
void PrintPicture(HWND owner, const window::WindowModel& model);

// What a device context says of its paper and printable area.
window::PrintDevice DeviceOf(HDC dc);

// Draws the page on a device context, in the page's dots: the picture, then the text.
void DrawPage(HDC dc, const window::PrintPage& page, const Bitmap& picture, std::string_view text);

}  // namespace velmora::win32
