// SPDX-License-Identifier: MIT
// Where codes may be: the chevron band of a code is the largest solid dark shape in it, about ten
// times as long as it is thick. The picture is reduced (to a quarter of its width and height, and
// by further halvings for large codes); in each reduction pixels darker than their neighbourhood
// are joined into connected shapes, and each shape of the band's proportions is a candidate.
#pragma once

#include <vector>

#include "engine/reader/greyimage.h"
#include "engine/reader/homography.h"

namespace velmora::reader {

struct BandCandidate {
    Vec2 centre;       // of the shape, in picture coordinates
    Vec2 axis;         // unit vector along its length (either way)
    double length = 0;     // in pixels of the picture, from the shape's spread along the axis
    double thickness = 0;  // likewise across it
};

// Candidates in decreasing order of how closely they match the band's proportions.
std::vector<BandCandidate> FindBandCandidates(const GreyView& picture);

}  // namespace velmora::reader
