// SPDX-License-Identifier: MIT
#include "export/blackrectangles.h"

#include <algorithm>
#include <cstddef>
#include <tuple>

namespace velmora {
namespace {

bool IsBlackAt(const std::uint8_t* row, int x) noexcept
{
    const std::uint8_t* p = row + 3 * static_cast<std::ptrdiff_t>(x);
    return (p[0] | p[1] | p[2]) == 0;
}

// The runs of black pixels of row y as rectangles one row high, left to right.
void RowRuns(const Bitmap& bitmap, int y, std::vector<PixelRect>& runs)
{
    runs.clear();
    const std::uint8_t* row = bitmap.Row(y);
    for (int x = 0; x < bitmap.Width();) {
        if (!IsBlackAt(row, x)) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < bitmap.Width() && IsBlackAt(row, x))
            ++x;
        runs.push_back({start, y, x - start, 1});
    }
}

}  // namespace

std::vector<PixelRect> BlackRectangles(const Bitmap& bitmap)
{
    std::vector<PixelRect> done;
    std::vector<PixelRect> open;  // rectangles reaching the row above, left to right
    std::vector<PixelRect> runs;
    std::vector<PixelRect> next;
    for (int y = 0; y <= bitmap.Height(); ++y) {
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
