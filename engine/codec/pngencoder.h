// SPDX-License-Identifier: MIT
// PNG encoding of a black-and-white bitmap, one bit per pixel.
//
// The file is the PNG signature and these chunks, each a big-endian length, a type, the data and
// the CRC-32 of type and data:
//   IHDR  width and height (the bitmap's times the scale), bit depth 1, colour type 0 (grey),
//         compression 0, filter method 0, no interlacing
//   pHYs  only when a resolution is given: pixels per metre across and down, unit 1 (metre)
//   IDAT  the rows, top row first, each a filter byte and the pixels packed eight to a byte,
//         leftmost in the high bit, 0 for black and 1 for white; a row equal to the one above with
//         the filter "up" (2), the others with none (0); compressed with zlib
//   IEND
// A pixel is black when it is exactly black (0, 0, 0) and white otherwise. The 280 x 140 picture
// takes about 300 bytes at scale 1.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/barcode/raster.h"
#include "engine/barcode/bilevel.h"
#include "engine/codec/pictureoptions.h"

namespace velmora {

// The PNG file image of a bitmap at the options' scale and resolution (the title is not stored).
std::vector<std::uint8_t> EncodePng(const Bitmap& bitmap, const PictureOptions& options = {});
std::vector<std::uint8_t> EncodePng(const Bilevel& bilevel, const PictureOptions& options = {});

}  // namespace velmora
