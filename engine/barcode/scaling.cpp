// SPDX-License-Identifier: MIT
#include "engine/barcode/scaling.h"

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/barcode/failure.h"

namespace velmora {

// Widens each source row once into the top row of its block, then copies that finished row to the
// factor - 1 rows below it.
Bitmap ScaleUp(const Bitmap& bitmap, int factor)
{
    if (factor < 1 || factor > kMaxScale)
        throw std::invalid_argument(std::string(Text(Reason::kScaleOutOfRange)));
    // Bitmap refuses a side above kMaxSide: 2000 columns at factor 17 would be 34000, above 32768,
    // and throw here.
    Bitmap scaled(bitmap.Width() * factor, bitmap.Height() * factor);
    // Pixel bytes alone; the row padding is not copied.
    const auto scaled_bytes = static_cast<std::size_t>(scaled.Width()) * 3;
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint8_t* source = bitmap.Row(y);
        std::uint8_t* first = scaled.Row(y * factor);
        std::uint8_t* out = first;
        for (int x = 0; x < bitmap.Width(); ++x, source += 3) {
            for (int k = 0; k < factor; ++k, out += 3)
                std::memcpy(out, source, 3);
        }
        for (int k = 1; k < factor; ++k)
            std::memcpy(scaled.Row(y * factor + k), first, scaled_bytes);
    }
    return scaled;
}

}  // namespace velmora
