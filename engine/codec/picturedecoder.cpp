// SPDX-License-Identifier: MIT
#include "engine/codec/picturedecoder.h"

#include "engine/codec/bmpdecoder.h"
#include "engine/codec/pngdecoder.h"

namespace velmora {

Bitmap DecodePicture(std::span<const std::uint8_t> bytes)
{
    if (HasPngSignature(bytes))
        return DecodePng(bytes);
    // The size is tested first, so an empty or one-byte input reaches the throw below without
    // bytes[0] or bytes[1] being read.
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        return DecodeBmp(bytes);
    throw EPictureFormatError("ce n'est ni un fichier BMP ni un fichier PNG");
}

}  // namespace velmora
