// SPDX-License-Identifier: MIT
// Any bytes as a BMP file: decoding and bar reading either succeed or refuse with their own error;
// a picture that reads as three numbers is exactly the picture of those numbers, at the scale
// it was read at.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/codec/bmpdecoder.h"
#include "decodedpicture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velmora::Bitmap picture;
    try {
        picture = velmora::DecodeBmp(std::span<const std::uint8_t>(data, size));
    } catch (const velmora::BmpFormatError&) {
        return 0;
    }
    CheckDecodedPicture(picture);
    return 0;
}
