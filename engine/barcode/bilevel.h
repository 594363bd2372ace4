// SPDX-License-Identifier: MIT
// A raster of one bit a pixel, black or white: what the PNG and vector encoders work from, and a
// target a Canvas can draw into directly (engine/barcode/raster.h), with the same pixels as a
// Bitmap.
//
// Row y (0 = top) holds (width + 7) / 8 bytes, eight pixels a byte, the leftmost pixel in the high
// bit: 0 for a black pixel, 1 for a white one; the unused low bits of the last byte are 0.
// Made from a Bitmap, a pixel is black when it is exactly black (0, 0, 0), white otherwise.
// SameAsAbove(y) tells that row y equals row y - 1 (never for row 0), so that runs of identical
// rows, such as those of the bars, are handled once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/barcode/raster.h"

namespace velmora {

class Bilevel {
public:
    // A white raster; throws std::invalid_argument for a side below 0 or above Bitmap::kMaxSide.
    Bilevel(int width, int height);
    explicit Bilevel(const Bitmap& bitmap);

    int Width() const noexcept { return width_; }
    int Height() const noexcept { return height_; }
    std::size_t RowBytes() const noexcept { return row_bytes_; }
    const std::uint8_t* Row(int y) const noexcept
    {
        return bits_.data() + static_cast<std::size_t>(y) * row_bytes_;
    }
    bool SameAsAbove(int y) const noexcept;
    bool IsWhite(int x, int y) const noexcept
    {
        return (Row(y)[static_cast<std::size_t>(x) / 8] >> (7 - x % 8) & 1) != 0;
    }

    // The black-pixel operations of a Bitmap (engine/barcode/raster.h), with the same contracts.
    void BlackRun(int y, int x_from, int x_to) noexcept;
    void BlackColumn(int x, int y_from, int y_to) noexcept;
    void BlackColumns(int y_from, int y_to, std::span<const ColumnRun> runs);

    friend bool operator==(const Bilevel&, const Bilevel&) = default;

private:
    std::uint8_t* MutableRow(int y) noexcept
    {
        return bits_.data() + static_cast<std::size_t>(y) * row_bytes_;
    }

    int width_;
    int height_;
    std::size_t row_bytes_;
    std::vector<std::uint8_t> bits_;
};

}  // namespace velmora
