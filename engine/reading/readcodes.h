// SPDX-License-Identifier: MIT
// From the bytes of a picture file to the codes it shows: the one way in for every face that reads
// codes (velmora-cli decode; the windows' drop, paste and open).
//
// The bytes are decoded by their format (engine/codec/pictureformat.h). A picture exactly as this
// program draws it, at any whole-pixel scale, is read by the exact bar reader
// (engine/barcode/barreader.h), as fast as ever; any other picture is turned to grey, its colour
// picture let go, and searched by the reader of real pictures (engine/reader/reader.h), which
// gives every code it reads with certainty, in reading order.
//
// With ReadMode::kExactOnly only the exact reader runs: a picture that is not exactly one this
// program draws fails with its first fault (NotABarcodePicture).
//
// Failures, each an Exception with a French message: the decoders' (sizes are refused before any
// pixel is stored), NotABarcodePicture with kExactOnly, NoCodeFound when nothing is read
// ("aucun code Velmora trouvé"); and std::bad_alloc. Memory: besides the caller's bytes, the
// decoder's working memory and the colour picture (3 bytes a pixel, at most kMaxDecodedPixels
// pixels), then the grey picture (1 byte a pixel) and the reader's (engine/reader/reader.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/barcode/failure.h"
#include "engine/reader/reader.h"

namespace velmora {

// The largest picture file read: above the largest picture file this program writes (the 24-bit
// BMP at the largest scale, some 115 MiB) with room for what an image editor adds, far below a
// size that could hurt.
inline constexpr std::size_t kMaxPictureFileBytes = std::size_t{128} << 20;

enum class ReadMode { kAnyPicture, kExactOnly };

struct PictureCodes {
    // N for a picture exactly as this program draws it at scale N (280N x 140N), 0 for any other.
    int exact_scale = 0;
    // At least one code, in reading order. The exact picture's code has its frame's corners, an
    // angle of 0, a narrow bar of 3N pixels and a margin of 1.
    std::vector<FoundCode> codes;
};

// A picture in which no code was read.
class NoCodeFound : public Exception {
public:
    using Exception::Exception;
};

PictureCodes ReadCodesFromBytes(std::span<const std::uint8_t> bytes,
                                ReadMode mode = ReadMode::kAnyPicture);

}  // namespace velmora
