// SPDX-License-Identifier: MIT
// PNG file structure, shared by the PNG decoders of every platform so that a file is accepted or
// refused alike, with the same French reason, whatever library decodes its pixels.
//
// ReadPngStructure() checks a whole file without decoding its pixels, in the order a reader meets
// its parts: the eight-byte signature, every chunk's length and CRC, the header (IHDR) first and
// its fields, a palette where one is needed, a picture of at most kMaxDecodedPixels pixels in a
// file large enough to hold them compressed (a deflate stream expands at most 1032 times), and the
// image data (IDAT) inflated with zlib and its row filters checked, up to the last row. It returns
// what a decoder needs to turn samples into colours: the header, the palette, the transparency
// (tRNS), the gamma (gAMA, sRGB) and the significant bits (sBIT).
//
// Every refusal throws EPngFormatError with one of the reasons of engine/codec/pngdecoder.h; nothing else
// is thrown but std::bad_alloc.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/codec/pngdecoder.h"

namespace velmora {

// Colour types of the PNG header.
enum class PngColourType : std::uint8_t {
    kGrey = 0,
    kColour = 2,
    kPalette = 3,
    kGreyAlpha = 4,
    kColourAlpha = 6,
};

struct PngHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bit_depth = 0;  // 1, 2, 4, 8 or 16
    PngColourType colour_type = PngColourType::kGrey;
    bool interlaced = false;  // Adam7
};

struct PngStructure {
    PngHeader header;
    std::vector<std::array<std::uint8_t, 3>> palette;  // PLTE, red green blue
    std::vector<std::uint8_t> transparency;             // tRNS as stored
    std::int32_t gamma = 0;  // gAMA times 100000 (45455 for an sRGB chunk); 0 when absent
    bool srgb = false;       // an sRGB chunk, which a gAMA chunk cannot override
    int significant_bits = 0;  // the largest sBIT value of the colour samples; 0 when absent
};

PngStructure ReadPngStructure(std::span<const std::uint8_t> bytes);

// True when the pixels may be transparent: an alpha channel, or a tRNS chunk.
bool HasAlpha(const PngStructure& structure) noexcept;

// A file that ReadPngStructure accepted, without the chunks that describe its colour space (gAMA,
// sRGB, iCCP, cHRM): a decoder hands over its samples as stored, for PngColourRule to correct.
std::vector<std::uint8_t> WithoutColourSpace(std::span<const std::uint8_t> bytes);

}  // namespace velmora
