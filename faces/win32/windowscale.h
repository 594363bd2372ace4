// SPDX-License-Identifier: MIT
// Fitting the window's design to the running system, without any toolkit: scaling and scrolling.
//
// Scale: the window is designed at 96 pixels per inch, where its font is 13 pixels high. Where the
// system runs at another resolution, the controls' positions, sizes and own fonts are multiplied by
// the ratio of the font's text height there to 13 (rounded to the nearest whole pixel, halves away
// from zero). At 96 pixels per inch nothing is scaled, whichever font stands in for the designed
// one, so the window is exact as designed there. The window's own outer size is never scaled.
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

constexpr Scale ScaleFor(int pixelsPerInch, int textHeight)
{
    if (pixelsPerInch == layout::kDesignedPixelsPerInch || textHeight <= 0) return {};
    return {textHeight, layout::kDesignedTextHeight};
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
