// SPDX-License-Identifier: MIT
#include "export/bilevel.h"

#include <cstring>

namespace velmora {
namespace {

// Packs a 24-bit bitmap into one bit a pixel, the leftmost pixel in the highest bit, 0 for pure
// black and 1 for anything else. Rows are taken from the top down, because a row equal to the one
// above copies that row's packed bytes and is flagged; the others go through PackRow.
std::uint64_t Load64(const std::uint8_t* p) noexcept
{
    std::uint64_t value;
    // The copy allows any alignment of p; byte order does not matter, as callers test only for all
    // bits clear or all set.
    std::memcpy(&value, p, sizeof value);
    return value;
}

// Eight pixels (24 bytes) at a time where they are all white or all black, as they mostly are;
// pixel by pixel elsewhere.
void PackRow(const std::uint8_t* pixel, int width, std::uint8_t* out) noexcept
{
    int x = 0;
    for (; x + 8 <= width; x += 8, pixel += 24) {
        const std::uint64_t a = Load64(pixel);
        const std::uint64_t b = Load64(pixel + 8);
        const std::uint64_t c = Load64(pixel + 16);
        if ((a | b | c) == 0) {
            *out++ = 0x00;
        } else if ((a & b & c) == ~std::uint64_t{0}) {
            *out++ = 0xFF;
        } else {
            unsigned byte = 0;
            for (int i = 0; i < 24; i += 3)
                byte = byte << 1 | ((pixel[i] | pixel[i + 1] | pixel[i + 2]) != 0 ? 1u : 0u);
            *out++ = static_cast<std::uint8_t>(byte);
        }
    }
    // With no pixels left over, out is already past the row's last byte and must not be written.
    if (x == width)
        return;
    // The 1 to 7 pixels left are shifted to the top of the byte: width 10 leaves two, and white
    // then black gives binary 10 << 6 = 0x80.
    unsigned byte = 0;
    for (int i = x; i < width; ++i, pixel += 3)
        byte = byte << 1 | ((pixel[0] | pixel[1] | pixel[2]) != 0 ? 1u : 0u);
    *out = static_cast<std::uint8_t>(byte << (8 - (width - x)));
}

}  // namespace

Bilevel::Bilevel(const Bitmap& bitmap)
    : width_(bitmap.Width()),
      height_(bitmap.Height()),
      row_bytes_((static_cast<std::size_t>(bitmap.Width()) + 7) / 8),
      bits_(row_bytes_ * static_cast<std::size_t>(bitmap.Height())),
      same_as_above_(static_cast<std::size_t>(bitmap.Height()))
{
    const std::size_t pixel_bytes = static_cast<std::size_t>(width_) * 3;
    for (int y = 0; y < height_; ++y) {
        std::uint8_t* row = bits_.data() + static_cast<std::size_t>(y) * row_bytes_;
        if (y > 0 && std::memcmp(bitmap.Row(y), bitmap.Row(y - 1), pixel_bytes) == 0) {
            std::memcpy(row, row - row_bytes_, row_bytes_);
            same_as_above_[static_cast<std::size_t>(y)] = true;
        } else {
            PackRow(bitmap.Row(y), width_, row);
        }
    }
}

}  // namespace velmora
