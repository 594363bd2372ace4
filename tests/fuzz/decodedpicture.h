// SPDX-License-Identifier: MIT
// What every decoder harness checks of a picture that a decoder accepted: its size is within the
// decoders' limit, and when the bar reader reads three numbers from it, the picture is exactly the
// drawing of those numbers at the scale it was read at. Aborts otherwise.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "engine/barcode/barreader.h"
#include "engine/barcode/drawing.h"
#include "engine/barcode/numberentry.h"
#include "engine/codec/bmpdecoder.h"

inline void CheckDecodedPicture(const velmora::Bitmap& picture)
{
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
    } catch (const velmora::NotABarcodePicture&) {
    }
}
