// SPDX-License-Identifier: MIT
// SVG encoding of a black-and-white bitmap: whole-pixel rectangles on a white background.
//
// The document is UTF-8 XML:
//   <svg xmlns=... width=W height=H viewBox="0 0 w h" shape-rendering="crispEdges">
//     <title>the options' title</title>
//     a white rectangle over the whole picture
//     <g fill="#000"> one <rect> for each rectangle of BlackRectangles </g>
//   </svg>
// where w x h is the bitmap's size, one user unit a pixel. W and H are w x scale and h x scale
// pixels ("px", unitless) when no resolution is given, so that a renderer at 96 pixels per inch
// gives exactly the scaled picture; with a resolution they are the physical size in points
// (w x scale x 72 / dpi "pt"), so that a renderer at that resolution gives the same pixels.
// The 280 x 140 picture takes about 3 KB.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/barcode/bilevel.h"
#include "engine/codec/pictureoptions.h"

namespace velmora {

std::vector<std::uint8_t> EncodeSvg(const Bilevel& bilevel, const PictureOptions& options = {});

}  // namespace velmora
