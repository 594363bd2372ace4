// SPDX-License-Identifier: MIT
// Whole-pixel scaling of a bitmap: every pixel becomes a square of N x N pixels of its colour, so
// that every line keeps its exact width in whole pixels and nothing is blended.
#pragma once

#include "engine/barcode/raster.h"

namespace velmora {

inline constexpr int kMaxScale = 32;

// The bitmap with every pixel turned into a factor x factor block. factor must lie in
// 1..kMaxScale (std::invalid_argument otherwise); a factor of 1 gives a copy.
Bitmap ScaleUp(const Bitmap& bitmap, int factor);

}  // namespace velmora
