// SPDX-License-Identifier: MIT
#include "export/blackrectangles.h"

#include <algorithm>
#include <cstddef>
#include <tuple>

namespace velmora {
namespace {

// The runs of black pixels of row y as rectangles one row high, left to right; whole bytes of
// white or black pixels are skipped or taken eight at a time.
void RowRuns(const Bilevel& bilevel, int y, std::vector<PixelRect>& runs)
{
    runs.clear();
    const std::uint8_t* row = bilevel.Row(y);
    const int width = bilevel.Width();
    int x = 0;
    while (x < width) {
        if (x % 8 == 0 && row[x / 8] == 0xFF) {
            x += 8;
            continue;
        }
        if (bilevel.IsWhite(x, y)) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < width) {
            if (x % 8 == 0 && x + 8 <= width && row[x / 8] == 0x00)
                x += 8;
            else if (!bilevel.IsWhite(x, y))
                ++x;
            else
                break;
        }
        runs.push_back({start, y, x - start, 1});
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
            for (PixelRect& rect : open)  // every rectangle goes on, and no other starts
                ++rect.height;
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
