// SPDX-License-Identifier: MIT
// Any bytes as a small grey picture for the code reader (tests/fuzz/readerinput.h), searched for
// every code or for the first only. The reader must not fail, and whatever it reads must hold
// together: numbers that the bars spell, a narrow closing bar, a margin within its range, corners
// and angle that are finite numbers near the picture, no more codes than asked for.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/barcode/numberentry.h"
#include "engine/reader/reader.h"
#include "readerinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velmora::fuzz::ReaderInput input;
    if (!velmora::fuzz::ParseReaderInput(data, size, input))
        return 0;
    const int width = input.picture.Width();
    const int height = input.picture.Height();
    const std::vector<velmora::FoundCode> codes =
        velmora::FindCodes(input.picture.View(), input.first_only ? 1 : velmora::kEveryCode);
    if (input.first_only && codes.size() > 1)
        std::abort();
    for (const velmora::FoundCode& code : codes) {
        const velmora::BarPattern pattern =
            velmora::CodeNumbers(code.numbers[0], code.numbers[1], code.numbers[2]);
        for (std::size_t i = 0; i < velmora::kBarCount; ++i)
            if (code.wide[i] != (pattern[i] != 0))
                std::abort();
        for (int n : code.numbers)
            if (n < 0 || n > 255)
                std::abort();
        if (code.wide[velmora::kBarCount - 1] || !(code.margin >= velmora::kMinMargin) ||
            !(code.margin <= 1) || !(code.angle >= 0) || !(code.angle < 360) ||
            !(code.narrowBar > 0) || !std::isfinite(code.narrowBar))
            std::abort();
        for (const velmora::PictureCoords& c : code.corners)
            if (!(c.x > -width && c.x < 2 * width && c.y > -height && c.y < 2 * height))
                std::abort();
    }
    return 0;
}
