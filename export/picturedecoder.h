// SPDX-License-Identifier: MIT
// Reading a picture file whatever its format: PNG when the bytes begin with the PNG signature
// (export/pngdecoder.h), BMP when they begin with "BM" (export/bmpdecoder.h). Anything else throws
// EPictureFormatError "ce n'est ni un fichier BMP ni un fichier PNG"; the decoders' own errors
// pass through.
#pragma once

#include <cstdint>
#include <span>

#include "barcode/errors.h"
#include "barcode/raster.h"

namespace velmora {

class EPictureFormatError : public Exception {
public:
    using Exception::Exception;
};

Bitmap DecodePicture(std::span<const std::uint8_t> bytes);

}  // namespace velmora
