// SPDX-License-Identifier: MIT
#include "engine/barcode/raster.h"

#include "engine/barcode/failure.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace velmora {

// Sixteen bytes at a time.
void AndBytes(std::uint8_t* target, const std::uint8_t* mask, std::size_t count) noexcept
{
    using Block = std::uint8_t __attribute__((vector_size(16)));
    std::size_t k = 0;
    for (; k + sizeof(Block) <= count; k += sizeof(Block)) {
        Block word, bits;
        std::memcpy(&word, target + k, sizeof word);
        std::memcpy(&bits, mask + k, sizeof bits);
        word &= bits;
        std::memcpy(target + k, &word, sizeof word);
    }
    for (; k < count; ++k)
        target[k] &= mask[k];
}

void CheckRasterSize(int width, int height)
{
    if (width < 0 || height < 0 || width > Bitmap::kMaxSide || height > Bitmap::kMaxSide)
        throw std::invalid_argument(std::string(Text(Reason::kRasterSize)));
}

Bitmap::Bitmap(int width, int height)
{
    CheckRasterSize(width, height);
    width_ = width;
    height_ = height;
    row_size_ = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    storage_.assign(kFileHeaderRoom + row_size_ * static_cast<std::size_t>(height), 0xFF);
    // Row padding is zero, as the file format wants it; the pixels are white.
    const std::size_t pixel_bytes = static_cast<std::size_t>(width) * 3;
    if (pixel_bytes != row_size_) {
        for (int y = 0; y < height; ++y)
            std::memset(Row(y) + pixel_bytes, 0, row_size_ - pixel_bytes);
    }
}

Color Bitmap::Pixel(int x, int y) const noexcept
{
    const std::uint8_t* p = Row(y) + 3 * static_cast<std::size_t>(x);
    return {p[0], p[1], p[2]};
}

void Bitmap::SetPixel(int x, int y, Color color) noexcept
{
    std::uint8_t* p = Row(y) + 3 * static_cast<std::size_t>(x);
    p[0] = color.blue;
    p[1] = color.green;
    p[2] = color.red;
}

std::span<const std::uint8_t> Bitmap::PixelRows() const noexcept
{
    return {PixelData(), row_size_ * static_cast<std::size_t>(height_)};
}

std::vector<std::uint8_t> Bitmap::TakeStorage() && noexcept
{
    std::vector<std::uint8_t> storage = std::exchange(storage_, std::vector<std::uint8_t>(kFileHeaderRoom));
    width_ = height_ = 0;
    row_size_ = 0;
    return storage;
}

// The row is worked out once as a byte mask (00 under a run, FF elsewhere) over the columns from
// the first run to the last, and ANDed into each row: the same pixels as a vertical line for every
// column, written in memory order.
void Bitmap::BlackColumns(int y_from, int y_to, std::span<const ColumnRun> runs)
{
    y_from = std::max(y_from, 0);
    y_to = std::min(y_to, height_ - 1);
    int first_x = width_;
    int end_x = 0;
    for (const ColumnRun& run : runs) {
        if (run.width <= 0)
            continue;
        first_x = std::min(first_x, std::max(run.x, 0));
        end_x = std::max(end_x, std::min(run.x + run.width, width_));
    }
    if (y_from > y_to || first_x >= end_x)
        return;
    const std::size_t bytes = 3 * static_cast<std::size_t>(end_x - first_x);
    std::vector<std::uint8_t> mask(bytes, 0xFF);
    for (const ColumnRun& run : runs) {
        const int from = std::max(run.x, first_x);
        const int to = std::min(run.x + run.width, end_x);
        if (from < to)
            std::memset(mask.data() + 3 * static_cast<std::size_t>(from - first_x), 0,
                        3 * static_cast<std::size_t>(to - from));
    }
    for (int y = y_from; y <= y_to; ++y)
        AndBytes(Row(y) + 3 * static_cast<std::size_t>(first_x), mask.data(), bytes);
}

bool operator==(const Bitmap& a, const Bitmap& b) noexcept
{
    return a.width_ == b.width_ && a.height_ == b.height_ &&
           std::ranges::equal(a.PixelRows(), b.PixelRows());
}

void Bitmap::BlackRun(int y, int x_from, int x_to) noexcept
{
    // Black is 00 00 00, so a run of black pixels is a run of zero bytes.
    std::memset(Row(y) + 3 * static_cast<std::size_t>(x_from), 0,
                3 * static_cast<std::size_t>(x_to - x_from + 1));
}

void Bitmap::BlackColumn(int x, int y_from, int y_to) noexcept
{
    // Rows are stored bottom-up: walk from the lowest row of the line upward through memory.
    std::uint8_t* pixel = Row(y_to) + 3 * static_cast<std::size_t>(x);
    for (int y = y_to; y >= y_from; --y, pixel += row_size_) {
        pixel[0] = 0;
        pixel[1] = 0;
        pixel[2] = 0;
    }
}


}  // namespace velmora
