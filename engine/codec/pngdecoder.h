// SPDX-License-Identifier: MIT
// PNG decoding: the bytes of a PNG file to a 24-bit Bitmap.
//
// Every kind of PNG is accepted: any bit depth and colour type (grey, palette, colour, with or
// without alpha), interlaced or not. The pixels come out as 8-bit sRGB blue, green, red; an alpha
// channel is composed onto white. The picture may hold at most kMaxDecodedPixels pixels, and the
// file must be large enough to hold so many pixels compressed; both are checked before any pixel
// is stored. Anything else (another signature, a chunk whose CRC is wrong, a
// truncated or inconsistent file) throws EPngFormatError with a French reason such as
// "fichier PNG tronqué". No other exception except std::bad_alloc.
//
// The pixels are those of libpng's simplified reader (engine/codec/pngcolours.h tells its rule), on every
// platform: on Linux libpng reads the file; on Windows the system's Windows Imaging Component
// decodes the samples (engine/codec/pngdecoder_win32.cpp). Both check the file with
// engine/codec/pngstructure.h first, so that a file is refused alike everywhere. Where WIC itself fails
// on a file those checks accept, the reason is "fichier PNG illisible par le composant d'images de
// Windows".
#pragma once

#include <cstdint>
#include <span>

#include "engine/barcode/errors.h"
#include "engine/barcode/raster.h"

namespace velmora {

class EPngFormatError : public Exception {
public:
    using Exception::Exception;
};

// True when the bytes begin with the eight bytes of the PNG signature.
bool HasPngSignature(std::span<const std::uint8_t> bytes) noexcept;

Bitmap DecodePng(std::span<const std::uint8_t> bytes);

}  // namespace velmora
