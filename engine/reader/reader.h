// SPDX-License-Identifier: MIT
// Finding and reading every code of this program in a picture: scans, screenshots, photos.
//
// A code is the 280 x 140 picture DrawPicture makes (engine/barcode/drawing.h), seen at any position,
// scale, rotation (0-360 degrees) and perspective, blurred, noisy, unevenly lit, printed and
// scanned. Code units ("u") are the pixels of that picture; the narrow bar is 3 u wide.
//
// FindCodes returns every code it can read with certainty, in reading order: by the centre of
// each code, top to bottom, codes whose centres lie within half a code's height of each other
// counting as one line, read left to right. A code is returned only when everything agrees with
// the drawing: the chevron band, the frame, 25 bars at their pitch each clearly narrow or wide in
// every one of several bands across the bars, the closing bar narrow, white where the drawing is
// white (no 26th bar), and the picture's grey levels explained by the bars read. On any doubt the
// code is left out; a picture with no code gives an empty list.
//
// Input: a GreyView of at most kMaxReaderPixels pixels, each side at most Bitmap::kMaxSide, with
// a stride of at least its width; anything else throws std::invalid_argument before any work.
// Memory: besides the caller's picture, a reduced copy (a sixteenth of it from a million pixels
// up, a quarter or all of it below), the two sets of dark runs of a reduction and the shapes of
// one (at most 48 bytes per two reduced pixels, however noisy the picture), a few kilobytes per
// candidate, and for the first look (engine/reader/firstlook.h) 9 bytes per pixel of the line
// looked along: at most about 3 bytes per picture pixel from a million pixels up, 4 MB below.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/barcode/numberentry.h"
#include "engine/reader/greyimage.h"

namespace velmora {

inline constexpr std::int64_t kMaxReaderPixels = std::int64_t{1} << 26;  // 67,108,864

struct PictureCoords {
    double x = 0;  // columns from the picture's left edge (pixel x covers x to x + 1)
    double y = 0;  // rows from its top edge
};

struct FoundCode {
    std::array<int, 3> numbers{};        // left, middle, right, 0-255 each
    std::array<bool, kBarCount> wide{};  // bar 1 first
    // The corners of the code's 280 x 140 frame in the picture: top-left, top-right,
    // bottom-right, bottom-left of the upright code.
    std::array<PictureCoords, 4> corners{};
    // The direction of the code's bars-left-to-right axis, in degrees from the picture's x axis,
    // counter-clockwise as seen on screen: 0 upright, 90 turned a quarter turn to the left, 180
    // upside down; from 0 to under 360.
    double angle = 0;
    double narrowBar = 0;  // the narrow bar's width in pixels, at the centre of the bars
    // How clearly the worst bar was read: the distance of its ink from the narrow/wide threshold,
    // as a fraction of half the distance between a narrow and a wide bar, over every bar in every
    // band across the bars. 1 is a bar exactly as drawn; codes are returned from kMinMargin up.
    double margin = 0;

    PictureCoords Centre() const noexcept;
};

inline constexpr double kMinMargin = 0.3;

// With `most`, the search stops as soon as it has read that many codes: codes of the picture,
// not necessarily the first ones in reading order (the search looks along lines through the
// middle of the picture first). kEveryCode: every code.
inline constexpr std::size_t kEveryCode = std::numeric_limits<std::size_t>::max();

std::vector<FoundCode> FindCodes(const GreyView& picture, std::size_t most = kEveryCode);

}  // namespace velmora
