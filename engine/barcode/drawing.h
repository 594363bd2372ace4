// SPDX-License-Identifier: MIT
// The barcode picture: 280 x 140 pixels, black lines on white.
//
// Drawn in this order, each line under the canvas's line rule (start pixel set, end pixel not):
//   top bracket     move (0,10),  lines to (0,0), (279,0), (279,10)
//   bottom bracket  move (0,60),  lines to (0,139), (279,139), (279,60)
//   chevron band    for i = 1..10: (50-i, 90+i) to (250-i, 90+i); then (40+i, 100+i) to (240+i, 100+i)
//   bars            bar i (1..25) at column x = 35 + 9(i-1), rows 10..59, 3 columns wide when its
//                   value is 0 and 6 columns wide otherwise
// The brackets give 736 black pixels, the band 4000, a narrow bar 150 and a wide bar 300; no two
// elements share a pixel.
#pragma once

#include "engine/barcode/bilevel.h"
#include "engine/barcode/numberentry.h"
#include "engine/barcode/raster.h"

namespace velmora {

inline constexpr int kPictureWidth = 280;
inline constexpr int kPictureHeight = 140;

// Where the bars stand: bar i (1..25) starts at column kFirstBarX + kBarPitch(i-1) and covers the
// rows kBarTop to kBarLastRow, kNarrowBar columns wide for a value of 0 and kWideBar otherwise.
inline constexpr int kFirstBarX = 35;
inline constexpr int kBarPitch = 9;
inline constexpr int kBarTop = 10;
inline constexpr int kBarLastRow = 59;
inline constexpr int kNarrowBar = 3;
inline constexpr int kWideBar = 6;

// The rows the chevron band covers (its two halves, i = 1..10 above).
inline constexpr int kBandTop = 91;
inline constexpr int kBandLastRow = 110;

// A new all-white picture of 280 x 140.
Bitmap NewPicture();

// The drawing steps draw into a Bitmap or a Bilevel, with the same pixels.

// The two frame brackets along the top and bottom edges.
template <class Raster>
void DrawFrame(Canvas<Raster>& canvas) noexcept;

// The chevron band below the bars, pointing left.
template <class Raster>
void DrawChevronBand(Canvas<Raster>& canvas) noexcept;

// The 25 bars of a pattern.
template <class Raster>
void DrawBars(Canvas<Raster>& canvas, const BarPattern& pattern);

// The whole picture of a pattern, in 24 bits.
Bitmap DrawPicture(const BarPattern& pattern);

// The same picture at one bit a pixel, drawn directly: Bilevel(DrawPicture(pattern)) without the
// 24-bit picture in between.
Bilevel DrawBilevelPicture(const BarPattern& pattern);

}  // namespace velmora
