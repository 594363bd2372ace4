// SPDX-License-Identifier: MIT
// A first look for codes along straight lines through the picture, before the search over the
// whole of it (engine/reader/candidates.h): where a line crosses 12 to 25 bars of a code (dark runs at
// an even or evenly changing pitch, each narrower than the pitch, white for about a pitch on
// either side), the bars' direction from the picture's gradients across them and the bars' ends
// from where the stripes stop give first maps of the code to read it from: one when the line
// crosses every bar, else one for either end of the bars crossed being the code's first or last.
#pragma once

#include <vector>

#include "engine/reader/greyimage.h"
#include "engine/reader/homography.h"

namespace velmora::reader {

struct BarsSeen {
    Vec2 centre;  // the middle of the bars: halfway from the first bar to the last, and from
                  // their top ends to their bottom ends
    Vec2 axis;    // the code's x axis, either way round; its length is pixels per code unit
    double across = 0;  // pixels per code unit along the bars, from their length
};

// A line through the picture: from `from`, `length` pixels in the unit direction `direction`.
struct ScanLine {
    Vec2 from;
    Vec2 direction;
    double length = 0;
};

// The lines to look along, in order: rows and columns of the picture `gap` pixels apart, from
// the middle outwards, rows and columns in turn. A row crosses at least half the bars of a code
// turned up to about 25 degrees from upright or upside down, somewhere along them; a column, of
// a code turned about a quarter turn.
std::vector<ScanLine> ScanLines(int width, int height, int gap);

// The bars crossed by one line, and the places their middle may lie.
std::vector<BarsSeen> LookAlong(const GreyView& picture, const ScanLine& line);

}  // namespace velmora::reader
