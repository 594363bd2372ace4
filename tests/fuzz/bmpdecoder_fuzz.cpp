// SPDX-License-Identifier: MIT
// Any bytes as a BMP file: decoding and bar reading either succeed or refuse with their own error;
// a picture that reads as three numbers is exactly the picture of those numbers, at the scale
// it was read at.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "barcode/barreader.h"
#include "barcode/drawing.h"
#include "barcode/numberentry.h"
#include "export/bmpdecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velmora::Bitmap picture;
    try {
        picture = velmora::DecodeBmp(std::span<const std::uint8_t>(data, size));
    } catch (const velmora::EBmpFormatError&) {
        return 0;
    }
    if (picture.Width() < 1 || picture.Height() < 1 ||
        static_cast<std::int64_t>(picture.Width()) * picture.Height() > velmora::kMaxDecodedPixels)
        std::abort();
    try {
        const velmora::BarReading reading = velmora::ReadBars(picture);
        const velmora::Bitmap drawn = velmora::DrawPicture(
            velmora::CodeNumbers(reading.numbers[0], reading.numbers[1], reading.numbers[2]));
        const int scale = reading.scale;
        if (picture.Width() != drawn.Width() * scale || picture.Height() != drawn.Height() * scale)
            std::abort();
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                if (velmora::IsDark(picture.Pixel(x, y)) != drawn.IsBlack(x / scale, y / scale))
                    std::abort();
    } catch (const velmora::ENotAPicture&) {
    }
    return 0;
}
