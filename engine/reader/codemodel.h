// SPDX-License-Identifier: MIT
// Where the parts of a code lie, in code units, measured once from the drawing itself
// (engine/barcode/drawing.h), so that the reader's geometry is the drawing's and is stated nowhere else.
//
// Coordinates are continuous: pixel (x, y) of the drawn picture covers x to x + 1 and y to y + 1.
#pragma once

#include <vector>

namespace velmora::reader {

struct Span {
    double from = 0;  // first covered coordinate
    double to = 0;    // just after the last one
    double Middle() const noexcept { return (from + to) / 2; }
    double Length() const noexcept { return to - from; }
};

struct CodeModel {
    double width = 0;   // of the whole picture
    double height = 0;
    // Bars: bar i (0-based) covers firstBar + i pitch up to that plus narrow or wide, over rows.
    int bars = 0;
    double firstBar = 0;
    double pitch = 0;
    double narrow = 0;
    double wide = 0;
    Span barRows;
    // The chevron band: rows bandRows, and on row bandRows.from + k the columns bandRow[k].
    Span bandRows;
    std::vector<Span> bandRow;
    double bandLength = 0;  // the length of a band row
    double bandCentreX = 0;  // the centre of the band's ink
    double bandCentreY = 0;
    // The frame: one-pixel lines along rows topLine and bottomLine, and sides along columns
    // leftLine and rightLine over the rows of leftSides and rightSides.
    Span topLine;
    Span bottomLine;
    Span leftLine;
    Span rightLine;
    std::vector<Span> leftSides;
    std::vector<Span> rightSides;

    double BarStart(int i) const noexcept { return firstBar + pitch * i; }
};

// The model, measured on first use from the drawing of 0, 0, 0.
const CodeModel& Model();

}  // namespace velmora::reader
