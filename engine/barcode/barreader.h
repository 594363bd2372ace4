// SPDX-License-Identifier: MIT
// Reading a barcode picture back: from a Bitmap to the 25 bars and the three numbers they show.
//
// A pixel is dark when its luminance (0.299 red + 0.587 green + 0.114 blue) is below half of full
// white, light otherwise. The bitmap is a barcode picture of this program when it is 280 x 140 and
// its dark pixels are exactly those of DrawPicture for some pattern: the two frame brackets and the
// chevron band, and 25 bars over rows 10-59, bar i starting at column 35 + 9(i-1), each 3 (narrow)
// or 6 (wide) columns wide on every row, bar 25 narrow. Then a wide bar stands for a bit 1, and the
// three groups of eight bars give three numbers 0-255, the most significant bit first.
//
// A picture of 280N x 140N pixels (N from 2 to kMaxScale) is read as the picture at scale 1 when it
// is made of uniform N x N blocks, every pixel of a block dark or every pixel light, as ScaleUp
// makes it; its first pixel that differs from the top-left one of its block is reported otherwise.
//
// ReadBars checks the size (and the blocks), then the width of each bar, then compares every pixel
// with the picture the bars stand for, and reports the first fault it meets as NotABarcodePicture
// with a French reason, e.g. "pixel noir manquant en (12, 0) dans le cadre".
#pragma once

#include <array>
#include <string>

#include "engine/barcode/failure.h"
#include "engine/barcode/numberentry.h"
#include "engine/barcode/raster.h"

namespace velmora {

// A picture that is not exactly one this program draws, with the first fault found.
class NotABarcodePicture : public Exception {
public:
    using Exception::Exception;
};

// The 25 bars as letters, N for narrow and W for wide, bar 1 first.
std::string BarLetters(const std::array<bool, kBarCount>& wide);

struct BarReading {
    std::array<bool, kBarCount> wide{};  // bar 1 first
    std::array<int, 3> numbers{};        // left, middle, right
    int scale = 1;                       // N of a picture of 280N x 140N

    // The 25 bars as letters, N for narrow and W for wide.
    std::string Letters() const;
};

bool IsDark(Color color) noexcept;

BarReading ReadBars(const Bitmap& picture);

}  // namespace velmora
