#include "barcode/drawing.h"

namespace velmora {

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

void DrawBars(Canvas& canvas, const BarPattern& pattern) noexcept
{
    for (int i = 1; i <= kBarCount; ++i) {
        const int x = 35 + 9 * (i - 1);
        const int width = pattern[static_cast<std::size_t>(i - 1)] == 0 ? 3 : 6;
        canvas.MoveTo(x, 10);
        for (int j = 0; j < width; ++j) {
            canvas.LineTo(x + j, 60);
            canvas.MoveTo(x + j + 1, 10);
        }
    }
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
