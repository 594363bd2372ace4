// SPDX-License-Identifier: MIT
// BMP files in the other layouts that image editors write, made from a Bitmap: for decoder tests.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/barcode/raster.h"

namespace velmora::test {

struct BmpVariant {
    const char* name;
    int bits;              // 1, 4, 8 (colour table of the bitmap's colours, in order of first use),
                           // 24 or 32
    bool top_down = false; // negative height
    int header_size = 40;  // 12 (core), 40, 108 or 124
    bool masks = false;    // 32 bits with colour masks, channels stored as red green blue unused
};

std::vector<std::uint8_t> EncodeVariant(const Bitmap& bitmap, const BmpVariant& variant);

}  // namespace velmora::test
