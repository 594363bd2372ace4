// SPDX-License-Identifier: MIT
// Printing the picture shown on a QPrinter, at true size in whole device dots (the page of
// faces/window/printpage.h): the picture without smoothing, its numbers under it in Liberation Sans.
//
// Throws velmora::Exception: kPageTooSmall when the printable area cannot hold the picture at one
// dot a pixel, kPrintFailed when the printer cannot be started.
#pragma once

#include <QString>

#include "engine/barcode/raster.h"

class QPrinter;

namespace velmora {

void printTrueSize(QPrinter& printer, const Bitmap& picture, const QString& text);

}  // namespace velmora
