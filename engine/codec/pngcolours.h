// SPDX-License-Identifier: MIT
// PNG samples to the 8-bit sRGB colours of a 24-bit Bitmap, composed onto white: the colours of
// libpng's simplified reader, which most programs on Linux show, reproduced exactly, so that a
// picture reads the same whatever system it is read on.
//
// The rule follows the file's gamma: gAMA or sRGB when present, otherwise sRGB for samples of up to
// 8 bits and linear light for 16-bit samples. A sample of an opaque pixel is corrected from the
// file's gamma to sRGB (not at all when they are within 5 % of each other). A partly transparent
// pixel is composed onto white in linear light: the sample through a power-law curve, multiplied by
// its alpha, plus white for the rest, encoded back to sRGB. 16-bit samples are reduced to 8 bits
// through a table of 2^11 steps (fewer when sBIT says fewer bits count), with their alpha, before
// the composition. A pixel whose alpha is 0 stays white.
//
// libpng itself gets two kinds of file wrong (the rows of interlaced 16-bit pictures without
// alpha; partly transparent palette colours, composed past the end of its tables): for them the
// rule gives what it gives for the same samples stored in another way.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/codec/pngstructure.h"

namespace velmora {

class PngColourRule {
public:
    explicit PngColourRule(const PngStructure& structure);

    // One channel of a pixel: `value` and `alpha` are 8-bit samples (bit depths below 8 already
    // widened as PNG does: 1 to 255, 2-bit 3 to 255...) for files of up to 8 bits, 16-bit samples
    // for 16-bit files; an opaque pixel has alpha 255 or 65535.
    std::uint8_t Channel(std::uint32_t value, std::uint32_t alpha) const noexcept;

private:
    std::uint8_t Channel8(std::uint32_t value, std::uint32_t alpha) const noexcept;
    std::uint8_t Channel16(std::uint32_t value, std::uint32_t alpha) const noexcept;

    bool sixteen_bits_ = false;
    bool tables_ = false;  // samples go through the gamma tables (else 16-bit ones are rounded)
    int shift_ = 0;        // low bits of a 16-bit sample that the tables ignore
    std::vector<std::uint8_t> opaque_;     // sample (shifted) -> sRGB
    std::vector<std::uint16_t> linear_;    // sample (shifted) -> linear light
};

}  // namespace velmora
