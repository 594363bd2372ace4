// SPDX-License-Identifier: MIT
// A bitmap as one bit a pixel, the form the PNG and vector encoders work from.
//
// Row y (0 = top) holds (width + 7) / 8 bytes, eight pixels a byte, the leftmost pixel in the high
// bit: 0 for a black pixel (exactly 0, 0, 0), 1 for any other; the unused low bits of the last
// byte are 0. SameAsAbove(y) tells that row y equals row y - 1 (never for row 0), so that runs of
// identical rows, such as those of the bars, are handled once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "barcode/raster.h"

namespace velmora {

class Bilevel {
public:
    explicit Bilevel(const Bitmap& bitmap);

    int Width() const noexcept { return width_; }
    int Height() const noexcept { return height_; }
    std::size_t RowBytes() const noexcept { return row_bytes_; }
    const std::uint8_t* Row(int y) const noexcept
    {
        return bits_.data() + static_cast<std::size_t>(y) * row_bytes_;
    }
    bool SameAsAbove(int y) const noexcept { return same_as_above_[static_cast<std::size_t>(y)]; }
    bool IsWhite(int x, int y) const noexcept
    {
        return (Row(y)[static_cast<std::size_t>(x) / 8] >> (7 - x % 8) & 1) != 0;
    }

private:
    int width_;
    int height_;
    std::size_t row_bytes_;
    std::vector<std::uint8_t> bits_;
    std::vector<bool> same_as_above_;
};

}  // namespace velmora
