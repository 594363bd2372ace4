// SPDX-License-Identifier: MIT
// A small raster layer: a 24-bit bitmap and a canvas with a one-pixel pen that draws into it or
// into any raster with the same black-pixel operations (engine/barcode/bilevel.h, one bit a pixel).
//
// Bitmap: width x height pixels, x from 0 at the left, y from 0 at the top; three bytes a pixel in
// the order blue, green, red; white (FF FF FF) when created. The pixels are stored the way a 24-bit
// bottom-up device-independent bitmap stores them: the bottom row first, each row padded with zero
// bytes to a multiple of four, and kFileHeaderRoom bytes kept free in front, so that the BMP
// encoder can hand the storage on as a file image without copying the pixels
// (engine/codec/bmpencoder.h).
//
// Canvas: draws horizontal and vertical lines into one raster with a black, solid, one-pixel pen in
// copy mode from a current position. MoveTo sets the position and no pixel. LineTo sets the start
// pixel and every pixel up to, but not including, the end point, which becomes the current
// position; the end point must share the position's row or column (a sloped line draws nothing).
// Pixels outside the raster are clipped. Nothing is ever filled.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <span>
#include <vector>

namespace velmora {

struct Color {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color kWhite{0xFF, 0xFF, 0xFF};
inline constexpr Color kBlack{0x00, 0x00, 0x00};

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Columns x to x + width - 1.
struct ColumnRun {
    int x = 0;
    int width = 0;
};

// target[k] &= mask[k] for k below count: how a raster lays a row mask of black runs (made once)
// onto each of its rows.
void AndBytes(std::uint8_t* target, const std::uint8_t* mask, std::size_t count) noexcept;

// Throws std::invalid_argument unless both sides lie between 0 and Bitmap::kMaxSide.
void CheckRasterSize(int width, int height);

class Bitmap {
public:
    static constexpr std::size_t kFileHeaderRoom = 54;
    static constexpr int kMaxSide = 1 << 15;

    Bitmap() = default;  // 0 x 0
    // A white bitmap; throws std::invalid_argument for a side below 0 or above kMaxSide.
    Bitmap(int width, int height);

    int Width() const noexcept { return width_; }
    int Height() const noexcept { return height_; }
    // Bytes of one stored row: width x 3 rounded up to a multiple of four.
    std::size_t RowSize() const noexcept { return row_size_; }

    // The pixel at (x, y), which must lie inside the bitmap.
    Color Pixel(int x, int y) const noexcept;
    void SetPixel(int x, int y, Color color) noexcept;
    bool IsBlack(int x, int y) const noexcept { return Pixel(x, y) == kBlack; }

    // Black pixels, the operations a Canvas draws with. The pixels named must lie inside the
    // bitmap; BlackColumns clips the columns to it.
    void BlackRun(int y, int x_from, int x_to) noexcept;    // x_from..x_to inclusive
    void BlackColumn(int x, int y_from, int y_to) noexcept;  // y_from..y_to inclusive
    // Rows y_from..y_to inclusive made black in the columns the runs cover.
    void BlackColumns(int y_from, int y_to, std::span<const ColumnRun> runs);

    // Row y (0 = top): Width() pixels of three bytes, blue green red.
    std::uint8_t* Row(int y) noexcept { return PixelData() + RowOffset(y); }
    const std::uint8_t* Row(int y) const noexcept { return PixelData() + RowOffset(y); }

    // All stored rows, bottom row first, with their padding: the pixel array of a BMP file.
    std::span<const std::uint8_t> PixelRows() const noexcept;

    // Hands over the whole storage, header room included, and leaves a 0 x 0 bitmap behind.
    std::vector<std::uint8_t> TakeStorage() && noexcept;

    friend bool operator==(const Bitmap& a, const Bitmap& b) noexcept;

private:
    std::uint8_t* PixelData() noexcept { return storage_.data() + kFileHeaderRoom; }
    const std::uint8_t* PixelData() const noexcept { return storage_.data() + kFileHeaderRoom; }
    std::size_t RowOffset(int y) const noexcept
    {
        return static_cast<std::size_t>(height_ - 1 - y) * row_size_;
    }

    int width_ = 0;
    int height_ = 0;
    std::size_t row_size_ = 0;
    std::vector<std::uint8_t> storage_ = std::vector<std::uint8_t>(kFileHeaderRoom);
};

// Raster: a Bitmap, or another type with Width(), Height() and the Bitmap's three black-pixel
// operations.
template <class Raster>
class Canvas {
public:
    explicit Canvas(Raster& target) noexcept : target_(target) {}

    void MoveTo(int x, int y) noexcept { position_ = {x, y}; }
    void LineTo(int x, int y) noexcept;
    Raster& Target() noexcept { return target_; }

private:
    void HorizontalLine(int y, int x_from, int x_to) noexcept;  // x_from..x_to inclusive
    void VerticalLine(int x, int y_from, int y_to) noexcept;    // y_from..y_to inclusive

    Raster& target_;
    Point position_{};
};

template <class Raster>
void Canvas<Raster>::HorizontalLine(int y, int x_from, int x_to) noexcept
{
    if (y < 0 || y >= target_.Height())
        return;
    x_from = std::max(x_from, 0);
    x_to = std::min(x_to, target_.Width() - 1);
    if (x_from <= x_to)
        target_.BlackRun(y, x_from, x_to);
}

template <class Raster>
void Canvas<Raster>::VerticalLine(int x, int y_from, int y_to) noexcept
{
    if (x < 0 || x >= target_.Width())
        return;
    y_from = std::max(y_from, 0);
    y_to = std::min(y_to, target_.Height() - 1);
    if (y_from <= y_to)
        target_.BlackColumn(x, y_from, y_to);
}

template <class Raster>
void Canvas<Raster>::LineTo(int x, int y) noexcept
{
    const Point from = position_;
    position_ = {x, y};
    if (from == position_)
        return;  // a line of no length sets no pixel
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
    }
}

}  // namespace velmora
