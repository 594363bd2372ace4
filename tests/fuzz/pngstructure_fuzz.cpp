// SPDX-License-Identifier: MIT
// Any bytes as a PNG file, through the checks of its structure alone (no rows handed on): they
// either accept the file or refuse it with their own error, never anything else, and the colour
// rule of a file they accept is defined for every sample and alpha value.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/codec/pngcolours.h"
#include "engine/codec/pngstructure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    velmora::PngStructure structure;
    try {
        structure = velmora::ReadPngStructure(bytes);
    } catch (const velmora::PngFormatError&) {
        return 0;
    }
    const velmora::PngColourRule rule(structure);
    const std::uint32_t max = structure.header.bit_depth == 16 ? 65535 : 255;
    const std::uint32_t step = max == 255 ? 1 : 257;
    for (std::uint32_t value = 0; value <= max; value += step)
        for (const std::uint32_t alpha : {0U, 1U, max / 2, max - 1, max})
            static_cast<void>(rule.Channel(value, alpha));
    return 0;
}
