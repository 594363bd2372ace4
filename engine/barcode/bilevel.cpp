// SPDX-License-Identifier: MIT
#include "engine/barcode/bilevel.h"

#include <algorithm>
#include <cstring>

namespace velmora {
namespace {

std::uint64_t Load64(const std::uint8_t* p) noexcept
{
    std::uint64_t value;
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
    if (x == width)
        return;
    unsigned byte = 0;
    for (int i = x; i < width; ++i, pixel += 3)
        byte = byte << 1 | ((pixel[0] | pixel[1] | pixel[2]) != 0 ? 1u : 0u);
    *out = static_cast<std::uint8_t>(byte << (8 - (width - x)));
}

// Clears the bits of pixels from..to inclusive of a row: makes them black.
void ClearBits(std::uint8_t* row, int from, int to) noexcept
{
    const auto first = static_cast<std::size_t>(from) / 8;
    const auto last = static_cast<std::size_t>(to) / 8;
    const auto head = static_cast<std::uint8_t>(0xFFu >> (from % 8));      // from to its byte's end
    const auto tail = static_cast<std::uint8_t>(0xFF00u >> (to % 8 + 1));  // its byte's start to to
    if (first == last) {
        row[first] &= static_cast<std::uint8_t>(~(head & tail));
        return;
    }
    row[first] &= static_cast<std::uint8_t>(~head);
    std::memset(row + first + 1, 0, last - first - 1);
    row[last] &= static_cast<std::uint8_t>(~tail);
}

}  // namespace

Bilevel::Bilevel(int width, int height)
{
    CheckRasterSize(width, height);
    width_ = width;
    height_ = height;
    row_bytes_ = (static_cast<std::size_t>(width) + 7) / 8;
    bits_.assign(row_bytes_ * static_cast<std::size_t>(height), 0xFF);
    if (width % 8 != 0) {  // the unused low bits of each row's last byte stay 0
        const auto last = static_cast<std::uint8_t>(0xFF00u >> (width % 8));
        for (int y = 0; y < height; ++y)
            MutableRow(y)[row_bytes_ - 1] = last;
    }
}

Bilevel::Bilevel(const Bitmap& bitmap)
    : width_(bitmap.Width()),
      height_(bitmap.Height()),
      row_bytes_((static_cast<std::size_t>(bitmap.Width()) + 7) / 8),
      bits_(row_bytes_ * static_cast<std::size_t>(bitmap.Height()))
{
    const std::size_t pixel_bytes = static_cast<std::size_t>(width_) * 3;
    for (int y = 0; y < height_; ++y) {
        std::uint8_t* row = MutableRow(y);
        if (y > 0 && std::memcmp(bitmap.Row(y), bitmap.Row(y - 1), pixel_bytes) == 0) {
            std::memcpy(row, row - row_bytes_, row_bytes_);
        } else {
            PackRow(bitmap.Row(y), width_, row);
        }
    }
}

// Eight bytes at a time: rows are short, and a call to memcmp costs as much as the comparing.
bool Bilevel::SameAsAbove(int y) const noexcept
{
    if (y <= 0)
        return false;
    const std::uint8_t* row = Row(y);
    const std::uint8_t* above = row - row_bytes_;
    std::size_t k = 0;
    for (; k + 8 <= row_bytes_; k += 8)
        if (Load64(row + k) != Load64(above + k))
            return false;
    for (; k < row_bytes_; ++k)
        if (row[k] != above[k])
            return false;
    return true;
}

void Bilevel::BlackRun(int y, int x_from, int x_to) noexcept
{
    ClearBits(MutableRow(y), x_from, x_to);
}

void Bilevel::BlackColumn(int x, int y_from, int y_to) noexcept
{
    const auto bit = static_cast<std::uint8_t>(~(0x80u >> (x % 8)));
    for (int y = y_from; y <= y_to; ++y)
        MutableRow(y)[static_cast<std::size_t>(x) / 8] &= bit;
}

// The row is worked out once as a mask (0 under a run, 1 elsewhere) and ANDed into each row.
void Bilevel::BlackColumns(int y_from, int y_to, std::span<const ColumnRun> runs)
{
    y_from = std::max(y_from, 0);
    y_to = std::min(y_to, height_ - 1);
    if (y_from > y_to || row_bytes_ == 0)
        return;
    std::vector<std::uint8_t> mask(row_bytes_, 0xFF);
    for (const ColumnRun& run : runs) {
        const int from = std::max(run.x, 0);
        const int to = std::min(run.x + run.width, width_) - 1;
        if (from <= to)
            ClearBits(mask.data(), from, to);
    }
    for (int y = y_from; y <= y_to; ++y)
        AndBytes(MutableRow(y), mask.data(), row_bytes_);
}

}  // namespace velmora
