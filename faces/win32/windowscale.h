// SPDX-License-Identifier: MIT
// Fitting the window's design to the running system, without any toolkit: scaling and scrolling.
//
// Scale: the window is designed at 96 pixels per inch. On a screen of another resolution the
// whole window is scaled by the ratio of the two (DpiScale): its place, its client area, the
// controls' positions and sizes and the fonts (rounded to the nearest whole pixel, halves away
// from zero); only the frame is the system's at that resolution. At 96 pixels per inch nothing is
// scaled, so the window is exact as designed there.
//
// Pictures are never smoothed: a picture that would take w x h at the scale is shown in whole
// pixel blocks, at the largest whole multiple of its size that fits there (1 at least), centred
// in that room (FitPicture). At a whole-number scale it fills the room exactly.
//
// KeepOnScreen: a window rectangle moved, not resized, so that it lies within the work area, its
// top-left corner first when it is larger.
//
// Scrolling, along one axis: the controls reach to `extent`, the client area shows `visible`
// pixels of it from `offset` on. The offset runs from 0 to MaxScroll; ScrollToShow gives the
// nearest offset that shows [start, end) whole (its start when it is longer than the view).
#pragma once

#include <algorithm>

#include "faces/window/layout.h"

namespace velmora::win32 {

struct Scale {
    int numerator = 1;
    int denominator = 1;

    constexpr int operator()(int value) const
    {
        const long long product = static_cast<long long>(value) * numerator;
        const long long half = denominator / 2;
        const long long rounded =
            product >= 0 ? (product + half) / denominator : -((-product + half) / denominator);
        return static_cast<int>(rounded);
    }
    constexpr bool IsIdentity() const { return numerator == denominator; }
};

constexpr Scale DpiScale(int pixelsPerInch)
{
    if (pixelsPerInch <= 0) return {};
    return {pixelsPerInch, layout::kDesignedPixelsPerInch};
}

struct PictureFit {
    int factor;      // each pixel becomes a factor x factor block
    int left, top;   // the picture's corner in the room
};

constexpr PictureFit FitPicture(int width, int height, Scale scale)
{
    if (width <= 0 || height <= 0) return {1, 0, 0};
    const int roomWidth = scale(width);
    const int roomHeight = scale(height);
    const int factor = std::max(1, std::min(roomWidth / width, roomHeight / height));
    return {factor, std::max(0, (roomWidth - factor * width) / 2),
            std::max(0, (roomHeight - factor * height) / 2)};
}

struct Box {
    int left, top, right, bottom;
    friend constexpr bool operator==(const Box&, const Box&) = default;
};

constexpr Box KeepOnScreen(const Box& window, const Box& workArea)
{
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    const int left = std::max(workArea.left, std::min(window.left, workArea.right - width));
    const int top = std::max(workArea.top, std::min(window.top, workArea.bottom - height));
    return {left, top, left + width, top + height};
}

constexpr int MaxScroll(int extent, int visible)
{
    return std::max(0, extent - std::max(0, visible));
}

constexpr int ClampScroll(int offset, int extent, int visible)
{
    return std::clamp(offset, 0, MaxScroll(extent, visible));
}

constexpr int ScrollToShow(int offset, int visible, int start, int end)
{
    if (start < offset || end - start > visible) return start;
    if (end > offset + visible) return end - visible;
    return offset;
}

}  // namespace velmora::win32
