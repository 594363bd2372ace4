// SPDX-License-Identifier: MIT
// PNG decoding: the bytes of a PNG file to a 24-bit Bitmap, the same way on every system.
//
// Every kind of PNG is accepted: any bit depth and colour type (grey, palette, colour, with or
// without alpha), interlaced or not. The file is read once (engine/codec/pngstructure.h: its
// checks, then its rows as they are inflated); each row is unfiltered, its samples widened to 8
// bits below 8 (1 to 255, 2-bit 3 to 255...), palette indexes looked up (an index past the palette
// is black), tRNS applied, and the samples turned into 8-bit sRGB blue, green, red composed onto
// white by PngColourRule (engine/codec/pngcolours.h), the colours of common PNG readers. The
// picture may hold at most kMaxDecodedPixels pixels, and the file must be large enough to hold so
// many pixels compressed; both are checked before any pixel is stored. Anything else (another
// signature, a chunk whose CRC is wrong, a truncated or inconsistent file) throws PngFormatError
// with a French reason such as "fichier PNG tronqué". No other exception except std::bad_alloc.
#pragma once

#include <cstdint>
#include <span>

#include "engine/barcode/raster.h"
#include "engine/codec/pngstructure.h"

namespace velmora {

Bitmap DecodePng(std::span<const std::uint8_t> bytes);

}  // namespace velmora
