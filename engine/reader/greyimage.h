// SPDX-License-Identifier: MIT
// Grey pictures for the code reader: 8 bits a pixel, 0 black and 255 white.
//
// GreyView: width x height pixels, row y (0 = top) starting at pixels + y * stride, one byte a
// pixel, x from 0 at the left. The view does not own its pixels. GreyImage owns a picture and hands
// out views of it.
//
// GreyFromBitmap turns a 24-bit Bitmap into grey by luminance, 0.299 red + 0.587 green + 0.114 blue,
// rounded: the measure of dark and light the exact bar reader uses (engine/barcode/barreader.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/barcode/raster.h"

namespace velmora {

struct GreyView {
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;  // bytes from one row to the next, at least width
    const std::uint8_t* pixels = nullptr;

    const std::uint8_t* Row(int y) const noexcept { return pixels + y * stride; }
};

class GreyImage {
public:
    GreyImage() = default;
    // A picture of width x height pixels, every one of them `value`; throws std::invalid_argument
    // for a side below 0 or above Bitmap::kMaxSide.
    GreyImage(int width, int height, std::uint8_t value = 255);

    int Width() const noexcept { return width_; }
    int Height() const noexcept { return height_; }
    std::uint8_t* Row(int y) noexcept { return pixels_.data() + Offset(y); }
    const std::uint8_t* Row(int y) const noexcept { return pixels_.data() + Offset(y); }
    GreyView View() const noexcept { return {width_, height_, width_, pixels_.data()}; }

private:
    std::size_t Offset(int y) const noexcept
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

GreyImage GreyFromBitmap(const Bitmap& picture);

}  // namespace velmora
