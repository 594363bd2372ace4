// SPDX-License-Identifier: MIT
#include "engine/reader/greyimage.h"

namespace velmora {

// Sizes and fills grey pictures and converts 24-bit ones to them, checking the sides before any
// pixel is stored.
GreyImage::GreyImage(int width, int height, std::uint8_t value)
{
    CheckRasterSize(width, height);
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), value);
}

GreyImage GreyFromBitmap(const Bitmap& picture)
{
    GreyImage grey(picture.Width(), picture.Height());
    for (int y = 0; y < picture.Height(); ++y) {
        const std::uint8_t* in = picture.Row(y);
        std::uint8_t* out = grey.Row(y);
        for (int x = 0; x < picture.Width(); ++x, in += 3) {
            // Weights in 1/1000: blue 114, green 587, red 299.
            const unsigned sum = 114u * in[0] + 587u * in[1] + 299u * in[2];
            // The weights add up to 1000 and 500 rounds to nearest, so white gives 255500 / 1000 =
            // 255 and no sum overflows the byte.
            out[x] = static_cast<std::uint8_t>((sum + 500u) / 1000u);
        }
    }
    return grey;
}

}  // namespace velmora
