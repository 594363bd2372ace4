// SPDX-License-Identifier: MIT
// JPEG decoding: the bytes of a JPEG file (JFIF, Exif) to a 24-bit Bitmap, the same way on every
// system. Read only: this program writes no JPEG.
//
// Accepted: 8-bit Huffman-coded JPEG, baseline or extended sequential (SOF0, SOF1) or progressive
// (SOF2), grey (one component), colour (three, YCbCr or RGB as the file says) or CMYK (four), any
// sampling. Other kinds (arithmetic coding, lossless, hierarchical, 12-bit samples) are refused.
//
// The whole file is walked by this program's own code before anything is allocated: its markers
// and segment lengths, its one frame header, its scans' compressed data up to the end marker. The
// picture may hold at most kMaxDecodedPixels pixels, and the compressed data must be large enough
// to hold so many: every 8 x 8 block of every component takes at least one bit. Only then does
// stb_image (Debian's libstb-dev, built in for JPEG alone, from memory, without SIMD so that every
// system gives the same pixels) decode it. Grey pictures come out with red, green and blue equal.
// An orientation tag (Exif) is not applied: the pixels come as they are stored.
//
// Anything else throws JpegFormatError with a French reason such as "fichier JPEG tronqué". No
// other exception except std::bad_alloc.
#pragma once

#include <cstdint>
#include <span>

#include "engine/barcode/failure.h"
#include "engine/barcode/raster.h"

namespace velmora {

class JpegFormatError : public Exception {
public:
    using Exception::Exception;
};

// True when the bytes begin as every JPEG file does: a start-of-image marker, then another marker.
bool HasJpegSignature(std::span<const std::uint8_t> bytes) noexcept;

Bitmap DecodeJpeg(std::span<const std::uint8_t> bytes);

}  // namespace velmora
