// SPDX-License-Identifier: MIT
// BMP decoding: the bytes of a Windows bitmap file to a 24-bit Bitmap.
//
// Accepted: a 14-byte file header ("BM"; the size field is not trusted) followed by an information
// header of 12 (core), 40, 52, 56, 108 or 124 bytes; 1, 4 or 8 bits per pixel with a colour table,
// 24 bits, or 32 bits (uncompressed, or with colour masks); rows bottom-up (positive height) or
// top-down (negative height), each padded to a multiple of four bytes, starting at the offset that
// the file header gives. The pixels come out as they are stored (blue, green, red), colour-table
// entries looked up, masked channels scaled to 0-255, any alpha ignored.
//
// Everything is checked against the size of the input before it is used or allocated: the headers,
// the colour table and every pixel row must lie inside the bytes; the picture may hold at most
// kMaxDecodedPixels pixels; a colour index must lie inside the table. Anything else (another
// signature, compression, bit depth or header, a truncated file) throws BmpFormatError with a
// French reason such as "fichier BMP tronqué". No other exception except std::bad_alloc.
#pragma once

#include <cstdint>
#include <span>

#include "engine/barcode/failure.h"
#include "engine/barcode/raster.h"
#include "engine/codec/pictureoptions.h"

namespace velmora {

class BmpFormatError : public Exception {
public:
    using Exception::Exception;
};

// True when the bytes begin with the BMP file's signature, "BM".
bool HasBmpSignature(std::span<const std::uint8_t> bytes) noexcept;

Bitmap DecodeBmp(std::span<const std::uint8_t> bytes);

}  // namespace velmora
