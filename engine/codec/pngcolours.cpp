// SPDX-License-Identifier: MIT
#include "engine/codec/pngcolours.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

// Gamma values are fixed-point numbers times 100000, as in the gAMA chunk.
constexpr std::int32_t kUnit = 100000;
constexpr std::int32_t kScreenGamma = 220000;       // the sRGB output
constexpr std::int32_t kSrgbFileGamma = 45455;      // 1 / 2.2
// Significant therefore calls 95000 to 105000, both ends included, no correction.
constexpr std::int32_t kGammaThreshold = 5000;      // corrections within 5 % are left out

std::int32_t Round(double value) noexcept
{
    return static_cast<std::int32_t>(std::floor(value + .5));
}

bool Significant(std::int32_t gamma) noexcept
{
    return gamma < kUnit - kGammaThreshold || gamma > kUnit + kGammaThreshold;
}

std::int32_t Reciprocal(std::int32_t gamma) noexcept
{
    // 1E10 is the square of the unit, so the result is again times 100000: 45455 gives 219998,
    // about 2.2.
    return Round(1E10 / gamma);
}

std::int32_t Reciprocal2(std::int32_t a, std::int32_t b) noexcept
{
    // The reciprocal of the product of two gammas, on the same scale: 45455 and 220000 give 99999,
    // which is as good as 1.
    return Round(1E15 / a / b);
}

std::int32_t Product2(std::int32_t a, std::int32_t b) noexcept
{
    return Round(a * 1E-5 * b);
}

std::uint8_t Gamma8(std::uint32_t value, std::int32_t gamma) noexcept
{
    // Black and full intensity are unchanged by any power curve, so they skip the computation.
    if (value == 0 || value >= 255)
        return static_cast<std::uint8_t>(value);
    return static_cast<std::uint8_t>(
        std::floor(255 * std::pow(static_cast<double>(value) / 255., gamma * .00001) + .5));
}

std::uint32_t Gamma16(std::uint32_t value, std::int32_t gamma) noexcept
{
    if (value == 0 || value >= 65535)
        return value;
    return static_cast<std::uint32_t>(
        std::floor(65535 * std::pow(static_cast<double>(value) / 65535., gamma * .00001) + .5));
}

// 16 bits to 8, rounded.
std::uint32_t Scale16(std::uint32_t value) noexcept
{
    // Sample 128 gives 65535 >> 16 = 0 and 129 gives 65790 >> 16 = 1; 65535 gives 255.
    return (value * 255 + 32895) >> 16;
}

// Linear light k / 255 encoded as sRGB: the nearest 8-bit value, except at the two values where
// libpng's table-driven encoding, accurate to 0.65, rounds the other way.
std::uint8_t EncodeSrgb(std::uint32_t k) noexcept
{
    if (k == 110)
        return 176;
    if (k == 129)
        return 188;
    const double linear = k / 255.;
    const double encoded =
        linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::floor(255 * encoded + .5));
}

}  // namespace

PngColourRule::PngColourRule(const PngStructure& structure)
{
    const PngHeader& header = structure.header;
    sixteen_bits_ = header.bit_depth == 16;
    // Without a stored gamma, 16-bit samples are taken as linear and the others as encoded with 1
    // / 2.2.
    const std::int32_t file_gamma =
        structure.gamma != 0 ? structure.gamma : sixteen_bits_ ? kUnit : kSrgbFileGamma;
    const bool alpha = HasAlpha(structure);
    const bool correct = Significant(Round(double{kScreenGamma} * file_gamma / kUnit));
    // Alpha needs the tables even when the gamma needs no correction, because Channel8 and
    // Channel16 blend in linear light.
    tables_ = correct || alpha;
    if (!sixteen_bits_) {
        const std::int32_t to_screen = Reciprocal2(file_gamma, kScreenGamma);
        const std::int32_t to_linear = Reciprocal(file_gamma);
        opaque_.resize(256);
        linear_.resize(256);
        for (std::uint32_t v = 0; v < 256; ++v) {
            // With the default gamma the exponent is 99999, not significant, so opaque samples
            // pass unchanged.
            opaque_[v] = tables_ && Significant(to_screen) ? Gamma8(v, to_screen)
                                                           : static_cast<std::uint8_t>(v);
            // With the default gamma the exponent is about 2.2: sample 128 becomes 56 in linear
            // light.
            linear_[v] = Significant(to_linear) ? Gamma8(v, to_linear)
                                                : static_cast<std::uint8_t>(v);
        }
        return;
    }
    shift_ = structure.significant_bits > 0 && structure.significant_bits < 16
                 ? 16 - structure.significant_bits
                 : 0;
    // Between 5 and 8 low bits are dropped, so the tables have 2048 to 256 entries. With no
    // significant bits given the shift is 5; with 10 it is 6; with 4 it is 12, cut to 8.
    shift_ = std::min(std::max(shift_, 16 - 11), 8);
    if (!tables_)
        return;
    const std::uint32_t max = (1U << (16 - shift_)) - 1;
    // Each 8-bit result takes the samples below the boundary between it and the next one.
    opaque_.assign(max + 1, 255);
    // The inverse of the 8-bit branch's exponent: the loop goes from each output value back to the
    // samples that produce it.
    const std::int32_t to_screen = Product2(file_gamma, kScreenGamma);
    std::uint32_t last = 0;
    for (std::uint32_t i = 0; i < 255; ++i) {
        // i * 257 + 128 is the upper edge of output i in 16 bits. With an exponent near 1 and max
        // 2047, i = 0 gives 294784 / 65535 + 1 = 5, so indexes 0 to 4 become 0.
        const std::uint32_t bound = (Gamma16(i * 257 + 128, to_screen) * max + 32768) / 65535 + 1;
        // The index carries on from one output to the next, so no entry is written twice; those
        // left at the end keep the 255 assigned above.
        for (; last < bound && last <= max; ++last)
            opaque_[last] = static_cast<std::uint8_t>(i);
    }
    const std::int32_t to_linear = Reciprocal(file_gamma);
    linear_.resize(max + 1);
    const double step = 1.0 / max;
    for (std::uint32_t v = 0; v <= max; ++v) {
        // The second case stretches 0..max to 0..65535, adding about half of max to round; v = max
        // gives exactly 65535.
        linear_[v] = static_cast<std::uint16_t>(
            Significant(to_linear)
                ? std::floor(65535. * std::pow(v * step, to_linear * .00001) + .5)
                : (v * 65535 + (1U << (15 - shift_))) / max);
    }
}

std::uint8_t PngColourRule::Channel(std::uint32_t value, std::uint32_t alpha) const noexcept
{
    // Value and alpha must both be in the file's range: opaque is 255 for 8 bits but 65535 for 16.
    return sixteen_bits_ ? Channel16(value, alpha) : Channel8(value, alpha);
}

std::uint8_t PngColourRule::Channel8(std::uint32_t value, std::uint32_t alpha) const noexcept
{
    if (alpha == 255)
        return opaque_[value];
    if (alpha == 0)
        return 255;
    // Premultiplied in linear light, rounded as value * alpha / 255, then white for the rest.
    const std::uint32_t product = linear_[value] * alpha + 128;
    const std::uint32_t premultiplied = (product + (product >> 8)) >> 8;
    // The premultiplied colour is at most alpha, so the sum stays within 255. Black at alpha 128
    // gives 0 + 127, encoded as 187: half the light of white, not half its value.
    return EncodeSrgb(premultiplied + 255 - alpha);
}

std::uint8_t PngColourRule::Channel16(std::uint32_t value, std::uint32_t alpha) const noexcept
{
    // No tables also means no alpha, so the alpha argument can be ignored here.
    if (!tables_)
        return static_cast<std::uint8_t>(Scale16(value));
    std::uint32_t colour = 0;
    if (alpha == 65535) {
        // Multiplying by 257 widens 8 bits to 16 (255 becomes 65535), and Scale16 below gives back
        // exactly the same value.
        colour = opaque_[value >> shift_] * 257U;
    } else if (alpha != 0) {
        // The largest product, 65535 * 65535 + 32768, still fits in 32 unsigned bits, as does the
        // sum on the next line.
        const std::uint32_t product = linear_[value >> shift_] * alpha + 32768;
        colour = ((product + (product >> 16)) >> 16) & 0xFFFF;
    }
    // Colour and alpha are reduced to 8 bits before the composition onto white.
    const std::uint32_t colour8 = Scale16(colour);
    const std::uint32_t alpha8 = Scale16(alpha);
    // Alpha up to 128 of 65535 rounds to 0 and gives plain white.
    if (alpha8 == 0)
        return 255;
    if (alpha8 == 255)
        return static_cast<std::uint8_t>(colour8);
    // Colour never exceeds alpha before the reduction, nor after it, so this sum cannot pass 255.
    return EncodeSrgb(colour8 + 255 - alpha8);
}

}  // namespace velmora
