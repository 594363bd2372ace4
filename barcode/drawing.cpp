// SPDX-License-Identifier: MIT
#include "barcode/drawing.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace velmora {
namespace {

constexpr int kBarBottom = kBarLastRow + 1;  // where the bars' vertical lines end
constexpr int kBarSpan = kBarPitch * (kBarCount - 1) + kWideBar;  // columns 35 to 256 at the most
constexpr std::size_t kBarSpanBytes = 3 * kBarSpan;

// target[k] &= mask[k] for k below count, sixteen bytes at a time.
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

}  // namespace

Bitmap NewPicture()
{
    return Bitmap(kPictureWidth, kPictureHeight);
}

void DrawFrame(Canvas& canvas) noexcept
{
    canvas.MoveTo(0, 10);
    canvas.LineTo(0, 0);
    canvas.LineTo(279, 0);
    canvas.LineTo(279, 10);

    canvas.MoveTo(0, 60);
    canvas.LineTo(0, 139);
    canvas.LineTo(279, 139);
    canvas.LineTo(279, 60);
}

void DrawChevronBand(Canvas& canvas) noexcept
{
    for (int i = 1; i <= 10; ++i) {
        canvas.MoveTo(50 - i, 90 + i);
        canvas.LineTo(250 - i, 90 + i);
    }
    for (int i = 1; i <= 10; ++i) {
        canvas.MoveTo(40 + i, 100 + i);
        canvas.LineTo(240 + i, 100 + i);
    }
}

// Bar i (from 0) starts at column kFirstBarX + kBarPitch * i and is 3 columns wide for a value of 0,
// 6 otherwise. Each of its columns is a vertical line from row kBarTop down to kBarBottom, which
// under the line rule sets rows kBarTop to kBarBottom - 1. Every bar row has the same pixels, so
// the row is worked out once as a byte mask (00 under a bar, FF elsewhere) and ANDed into each of
// the 50 rows: the same pixels as the 100-odd separate vertical lines, written in memory order.
void DrawBars(Canvas& canvas, const BarPattern& pattern) noexcept
{
    std::array<std::uint8_t, kBarSpanBytes> mask;
    mask.fill(0xFF);
    int end_x = kFirstBarX;
    for (int i = 0; i < kBarCount; ++i) {
        const int x = kFirstBarX + kBarPitch * i;
        const int width = pattern[static_cast<std::size_t>(i)] == 0 ? kNarrowBar : kWideBar;
        std::fill_n(mask.begin() + 3 * (x - kFirstBarX), 3 * width, std::uint8_t{0});
        end_x = x + width;
    }

    Bitmap& bitmap = canvas.Target();
    const int first_x = std::max(kFirstBarX, 0);
    const int last_x = std::min(kFirstBarX + kBarSpan, bitmap.Width()) - 1;
    if (first_x <= last_x) {
        const std::size_t offset = 3 * static_cast<std::size_t>(first_x - kFirstBarX);
        const std::size_t bytes = 3 * static_cast<std::size_t>(last_x - first_x + 1);
        for (int y = std::max(kBarTop, 0); y < std::min(kBarBottom, bitmap.Height()); ++y) {
            AndBytes(bitmap.Row(y) + 3 * static_cast<std::size_t>(first_x), mask.data() + offset,
                     bytes);
        }
    }
    // Where the last of the vertical lines leaves the pen.
    canvas.MoveTo(end_x, kBarTop);
}

Bitmap DrawPicture(const BarPattern& pattern)
{
    Bitmap picture = NewPicture();
    Canvas canvas(picture);
    DrawFrame(canvas);
    DrawChevronBand(canvas);
    DrawBars(canvas, pattern);
    return picture;
}

}  // namespace velmora
