// SPDX-License-Identifier: MIT
#include "engine/barcode/drawing.h"

#include <array>

namespace velmora {

Bitmap NewPicture()
{
    return Bitmap(kPictureWidth, kPictureHeight);
}

template <class Raster>
void DrawFrame(Canvas<Raster>& canvas) noexcept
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

template <class Raster>
void DrawChevronBand(Canvas<Raster>& canvas) noexcept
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

// Bar i (from 0) starts at column kFirstBarX + kBarPitch * i and is 3 columns wide for a value of
// 0, 6 otherwise. Each of its columns is a vertical line from row kBarTop down to kBarLastRow + 1,
// which under the line rule sets rows kBarTop to kBarLastRow; every bar row has the same pixels, so
// the raster blackens the 25 column runs in all 50 rows at once.
template <class Raster>
void DrawBars(Canvas<Raster>& canvas, const BarPattern& pattern)
{
    std::array<ColumnRun, kBarCount> bars;
    for (int i = 0; i < kBarCount; ++i) {
        bars[static_cast<std::size_t>(i)] = {
            kFirstBarX + kBarPitch * i,
            pattern[static_cast<std::size_t>(i)] == 0 ? kNarrowBar : kWideBar};
    }
    canvas.Target().BlackColumns(kBarTop, kBarLastRow, bars);
}

namespace {

template <class Raster>
Raster DrawWhole(const BarPattern& pattern)
{
    Raster picture(kPictureWidth, kPictureHeight);
    Canvas canvas(picture);
    DrawFrame(canvas);
    DrawChevronBand(canvas);
    DrawBars(canvas, pattern);
    return picture;
}

}  // namespace

Bitmap DrawPicture(const BarPattern& pattern)
{
    return DrawWhole<Bitmap>(pattern);
}

Bilevel DrawBilevelPicture(const BarPattern& pattern)
{
    return DrawWhole<Bilevel>(pattern);
}

template void DrawFrame(Canvas<Bitmap>&) noexcept;
template void DrawFrame(Canvas<Bilevel>&) noexcept;
template void DrawChevronBand(Canvas<Bitmap>&) noexcept;
template void DrawChevronBand(Canvas<Bilevel>&) noexcept;
template void DrawBars(Canvas<Bitmap>&, const BarPattern&);
template void DrawBars(Canvas<Bilevel>&, const BarPattern&);

}  // namespace velmora
