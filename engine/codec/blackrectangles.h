// SPDX-License-Identifier: MIT
// The black pixels of a bitmap as a few whole-pixel rectangles, for the vector formats.
//
// Each row is cut into runs of black pixels (exactly 0, 0, 0); a run that stands exactly under a
// run of the row above, same first and last column, extends that run's rectangle downwards. The
// rectangles cover every black pixel once and no other pixel; they come sorted by top row, then by
// left column. A bar of the barcode becomes one rectangle, the whole picture some sixty.
#pragma once

#include <vector>

#include "engine/barcode/raster.h"
#include "engine/barcode/bilevel.h"

namespace velmora {

struct PixelRect {
    int x = 0;  // left column
    int y = 0;  // top row
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

std::vector<PixelRect> BlackRectangles(const Bilevel& bilevel);
std::vector<PixelRect> BlackRectangles(const Bitmap& bitmap);

}  // namespace velmora
