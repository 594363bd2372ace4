// SPDX-License-Identifier: MIT
// Reading a picture file whatever its format: PNG when the bytes begin with the PNG signature
// (engine/codec/pngdecoder.h), BMP when they begin with "BM" (engine/codec/bmpdecoder.h). Anything else throws
// EPictureFormatError "ce n'est ni un fichier BMP ni un fichier PNG"; the decoders' own errors
// pass through.
#pragma once

#include <cstdint>
#include <span>

#include "engine/barcode/errors.h"
#include "engine/barcode/raster.h"

namespace velmora {

class EPictureFormatError : public Exception {
public:
    using Exception::Exception;
};

Bitmap DecodePicture(std::span<const std::uint8_t> bytes);

}  // namespace velmora
