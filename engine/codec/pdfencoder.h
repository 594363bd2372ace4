// SPDX-License-Identifier: MIT
// PDF encoding of a black-and-white bitmap: one page of the picture's size, filled rectangles.
//
// A PDF 1.4 file of five objects and a cross-reference table:
//   1 catalogue, 2 page tree, 3 the page, 4 its content stream (uncompressed), 5 document
//   information with /Title (the options' title) and /Producer (Velmora)
// The page is w x scale x 72 / dpi by h x scale x 72 / dpi points (w x h the bitmap's size, dpi
// kDefaultDpi when none is given). The content maps one pixel to a square of 72 x scale / dpi
// points, top row at the top, paints the whole picture white and then fills each rectangle of
// BlackRectangles in black on its own; so a renderer at dpi pixels per inch gives exactly the
// scaled picture.
// The 280 x 140 picture takes about 2 KB.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/barcode/bilevel.h"
#include "engine/codec/pictureoptions.h"

namespace velmora {

std::vector<std::uint8_t> EncodePdf(const Bilevel& bilevel, const PictureOptions& options = {});

}  // namespace velmora
