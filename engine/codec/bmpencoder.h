// SPDX-License-Identifier: MIT
// BMP encoding of a 24-bit bitmap.
//
// The file is a 14-byte file header, a 40-byte information header and the pixel rows, nothing else;
// all numbers little-endian:
//   file header         "BM", file size, two reserved zeros, offset of the pixels (54)
//   information header  header size (40), width, height (positive: rows stored bottom-up),
//                       planes (1), bits per pixel (24), compression (0, none), image size,
//                       horizontal and vertical resolution (pixels per metre; 0, not given, unless
//                       a resolution in pixels per inch is passed), colours used (0),
//                       important colours (0)
//   pixel rows          bottom row first; blue, green, red a pixel; each row padded with zero
//                       bytes to a multiple of four
// For the 280 x 140 picture that is 54 + 140 x 840 = 117654 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/barcode/raster.h"
#include "engine/codec/pictureoptions.h"

namespace velmora {

inline constexpr std::size_t kBmpHeaderSize = 54;

// The BMP file image of a bitmap; dpi (0 or 1..2400 pixels per inch) gives the resolution fields.
std::vector<std::uint8_t> EncodeBmp(const Bitmap& bitmap, int dpi = 0);

// The same, reusing the bitmap's storage: the pixels are not copied.
std::vector<std::uint8_t> EncodeBmp(Bitmap&& bitmap, int dpi = 0);

// The BMP file image at the options' scale (ScaleUp) and resolution; at scale 1 the pixels are not
// copied.
std::vector<std::uint8_t> EncodeBmp(Bitmap&& bitmap, const PictureOptions& options);

}  // namespace velmora
