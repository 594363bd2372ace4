// SPDX-License-Identifier: MIT
// Any bytes as a JPEG file: decoding either succeeds or refuses with its own error, and a picture
// it accepts holds together as every decoder's must (decodedpicture.h).
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/codec/jpegdecoder.h"
#include "decodedpicture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velmora::Bitmap picture;
    try {
        picture = velmora::DecodeJpeg(std::span<const std::uint8_t>(data, size));
    } catch (const velmora::JpegFormatError&) {
        return 0;
    }
    CheckDecodedPicture(picture);
    return 0;
}
