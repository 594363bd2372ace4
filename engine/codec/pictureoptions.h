// SPDX-License-Identifier: MIT
// What every picture encoder takes besides the bitmap: whole-pixel scale, resolution and title.
//
//   scale  1..kMaxScale: every pixel of the bitmap becomes a scale x scale block of the output
//   dpi    0 (not given) or 1..kMaxDpi pixels per inch of the output. BMP and PNG store it (as
//          pixels per metre) only when it is given; SVG and PDF take their physical size from it,
//          at kDefaultDpi when it is not given
//   title  a short text naming the picture, kept by the formats that have a title (SVG, PDF)
//
// Encoders check the options once at entry and throw std::invalid_argument outside these ranges.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/barcode/drawing.h"
#include "engine/barcode/scaling.h"

namespace velmora {

inline constexpr int kMaxDpi = 2400;
inline constexpr int kDefaultDpi = 96;

// The largest picture this program writes, the 280 x 140 picture at kMaxScale, which is also the
// most pixels a decoder reads.
inline constexpr int kMaxPictureWidth = kPictureWidth * kMaxScale;
inline constexpr int kMaxPictureHeight = kPictureHeight * kMaxScale;
inline constexpr std::int64_t kMaxDecodedPixels = std::int64_t{kMaxPictureWidth} * kMaxPictureHeight;

struct PictureOptions {
    int scale = 1;
    int dpi = 0;
    std::string title{};
};

// Throws std::invalid_argument when the scale or the resolution is out of range.
void CheckPictureOptions(const PictureOptions& options);

// Pixels per metre for a resolution in pixels per inch, rounded to the nearest (300 -> 11811);
// 0 for 0.
std::int32_t PixelsPerMetre(int dpi) noexcept;

// The size of one pixel of the bitmap in the output, in points (1/72 inch): 72 x scale / dpi, at
// kDefaultDpi when no resolution is given.
double PointsPerPixel(const PictureOptions& options) noexcept;

// A length as the vector formats write it: at most four decimals, no trailing zeros ("67.2").
std::string DecimalText(double value);

// Appends a whole number in decimal.
void AppendNumber(std::string& text, int value);

// The title of the picture of three numbers given left, middle, right: "Velmora 1 2 3".
std::string PictureTitle(const std::array<std::int32_t, 3>& numbers);

}  // namespace velmora
