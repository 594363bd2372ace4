// SPDX-License-Identifier: MIT
#include "engine/codec/blackrectangles.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <tuple>

namespace velmora {
namespace {

// The first column from x on whose pixel is black (want_black) or white; width when there is none.
// Eight bytes at a time: the wanted pixels as 1 bits, leftmost highest, those left of x dropped,
// the first one counted. Bits past the row's end may look wanted; the result stops at width.
int FindPixel(const std::uint8_t* row, int width, int x, bool want_black) noexcept
{
    const auto row_bytes = (static_cast<std::size_t>(width) + 7) / 8;
    while (x < width) {
        const auto at = static_cast<std::size_t>(x) / 8;
        const std::size_t count = std::min<std::size_t>(8, row_bytes - at);
        std::uint64_t word = 0;
        if (count == 8) {
            std::memcpy(&word, row + at, 8);
            if constexpr (std::endian::native == std::endian::little)
                word = __builtin_bswap64(word);
        } else {
            for (std::size_t k = 0; k < 8; ++k)
                word = word << 8 | (k < count ? row[at + k] : 0u);
        }
        if (want_black)
            word = ~word;
        word &= ~std::uint64_t{0} >> (x % 8);
        if (word != 0)
            return std::min(width, static_cast<int>(8 * at) + std::countl_zero(word));
        x = static_cast<int>(8 * (at + count));
    }
    return width;
}

// The runs of black pixels of row y as rectangles one row high, left to right.
void RowRuns(const Bilevel& bilevel, int y, std::vector<PixelRect>& runs)
{
    runs.clear();
    const std::uint8_t* row = bilevel.Row(y);
    const int width = bilevel.Width();
    for (int x = FindPixel(row, width, 0, true); x < width;) {
        const int end = FindPixel(row, width, x, false);
        runs.push_back({x, y, end - x, 1});
        x = FindPixel(row, width, end, true);
    }
}

}  // namespace

std::vector<PixelRect> BlackRectangles(const Bitmap& bitmap)
{
    return BlackRectangles(Bilevel(bitmap));
}

std::vector<PixelRect> BlackRectangles(const Bilevel& bitmap)
{
    std::vector<PixelRect> done;
    std::vector<PixelRect> open;  // rectangles reaching the row above, left to right
    std::vector<PixelRect> runs;
    std::vector<PixelRect> next;
    for (int y = 0; y <= bitmap.Height(); ++y) {
        if (y < bitmap.Height() && bitmap.SameAsAbove(y)) {
            int repeated = 1;  // rows equal to the one above, from y on
            while (y + repeated < bitmap.Height() && bitmap.SameAsAbove(y + repeated))
                ++repeated;
            for (PixelRect& rect : open)  // every rectangle goes on, and no other starts
                rect.height += repeated;
            y += repeated - 1;
            continue;
        }
        if (y < bitmap.Height())
            RowRuns(bitmap, y, runs);
        else
            runs.clear();
        next.clear();
        std::size_t i = 0;
        for (const PixelRect& run : runs) {
            while (i < open.size() && open[i].x < run.x)
                done.push_back(open[i++]);
            if (i < open.size() && open[i].x == run.x && open[i].width == run.width) {
                PixelRect grown = open[i++];
                ++grown.height;
                next.push_back(grown);
            } else {
                next.push_back(run);
            }
        }
        done.insert(done.end(), open.begin() + static_cast<std::ptrdiff_t>(i), open.end());
        open.swap(next);
    }
    std::sort(done.begin(), done.end(), [](const PixelRect& a, const PixelRect& b) {
        return std::tie(a.y, a.x) < std::tie(b.y, b.x);
    });
    return done;
}

}  // namespace velmora
