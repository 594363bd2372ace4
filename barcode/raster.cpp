// SPDX-License-Identifier: MIT
#include "barcode/raster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace velmora {

// Throws before anything is allocated when a side is negative or above kMaxSide. A side of zero
// passes and gives a bitmap without pixels.
Bitmap::Bitmap(int width, int height)
{
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide)
        throw std::invalid_argument("taille d'image hors limites");
    width_ = width;
    height_ = height;
    // Three bytes per pixel, rounded up to a multiple of four: a width of 5 needs 15 bytes and
    // gets 16.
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

// Does no bounds check, so the caller must: LineTo asks Contains first.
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
    // The replacement keeps the header room, so together with the zeroed sizes below this object
    // stays a valid empty bitmap after its bytes have left.
    std::vector<std::uint8_t> storage = std::exchange(storage_, std::vector<std::uint8_t>(kFileHeaderRoom));
    width_ = height_ = 0;
    row_size_ = 0;
    return storage;
}

// Equal sizes give spans of equal length. The padding takes part in the comparison, which works
// because the constructor sets it to zero.
bool operator==(const Bitmap& a, const Bitmap& b) noexcept
{
    return a.width_ == b.width_ && a.height_ == b.height_ &&
           std::ranges::equal(a.PixelRows(), b.PixelRows());
}

// Both ends are included and may lie outside the bitmap or be in the wrong order: after clipping,
// an empty range draws nothing.
void Canvas::HorizontalLine(int y, int x_from, int x_to) noexcept
{
    if (y < 0 || y >= target_.Height())
        return;
    x_from = std::max(x_from, 0);
    x_to = std::min(x_to, target_.Width() - 1);
    if (x_from > x_to)
        return;
    // Black is 00 00 00, so a run of black pixels is a run of zero bytes.
    std::memset(target_.Row(y) + 3 * static_cast<std::size_t>(x_from), 0,
                3 * static_cast<std::size_t>(x_to - x_from + 1));
}

void Canvas::VerticalLine(int x, int y_from, int y_to) noexcept
{
    if (x < 0 || x >= target_.Width())
        return;
    y_from = std::max(y_from, 0);
    y_to = std::min(y_to, target_.Height() - 1);
    if (y_from > y_to)
        return;
    // Rows are stored bottom-up: walk from the lowest row of the line upward through memory.
    std::uint8_t* pixel = target_.Row(y_to) + 3 * static_cast<std::size_t>(x);
    const std::size_t stride = target_.RowSize();
    for (int y = y_to; y >= y_from; --y, pixel += stride) {
        pixel[0] = 0;
        pixel[1] = 0;
        pixel[2] = 0;
    }
}

// Draws from the current position up to but not including (x, y), then continues from there. The
// position moves even when the line lies wholly outside the bitmap.
void Canvas::LineTo(int x, int y) noexcept
{
    const Point from = position_;
    position_ = {x, y};
    if (from == position_)
        return;  // a line of no length sets no pixel
    // The line helpers include both ends, so the end point is left out by moving that end one
    // pixel towards the start.
    if (from.y == y) {
        if (x > from.x)
            HorizontalLine(y, from.x, x - 1);
        else
            HorizontalLine(y, x + 1, from.x);
        return;
    }
    if (from.x == x) {
        if (y > from.y)
            VerticalLine(x, from.y, y - 1);
        else
            VerticalLine(x, y + 1, from.y);
        return;
    }
    // Any other slope: Bresenham's walk from the start, stopping before the end point.
    const int dx = std::abs(x - from.x);
    const int dy = -std::abs(y - from.y);
    const int step_x = from.x < x ? 1 : -1;
    const int step_y = from.y < y ? 1 : -1;
    // From (0,0) to (3,1), dx is 3, dy is -1 and error starts at 2. The walk sets (0,0), (1,0) and
    // (2,1), then reaches (3,1) and stops.
    int error = dx + dy;
    Point p = from;
    while (p != position_) {
        // Clipping is done pixel by pixel, since a line may leave the bitmap and the walk must
        // still reach its end.
        if (target_.Contains(p.x, p.y))
            target_.SetPixel(p.x, p.y, kBlack);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.x += step_x;
        }
        if (twice <= dx) {
            error += dx;
            p.y += step_y;
        }
    }
}

}  // namespace velmora
