// SPDX-License-Identifier: MIT
// Reading a PNG file's structure, and handing its image data on row by row.
//
// ReadPng() checks a whole file in the order a reader meets its parts: the eight-byte signature,
// every chunk's length and CRC, the header (IHDR) first and its fields, a palette where one is
// needed, a picture of at most kMaxDecodedPixels pixels in a file large enough to hold them
// compressed (a deflate stream expands at most 1032 times), and the image data (IDAT) inflated with
// zlib and its row filters checked, up to the last row. It returns what a decoder needs to turn
// samples into colours: the header, the palette, the transparency (tRNS), the gamma (gAMA, sRGB)
// and the significant bits (sBIT). What follows the image data is not read.
//
// Given a PngRows, it hands that the rows as they are inflated, so that the file is inflated once:
// Begin() when the first image data chunk is reached (every chunk that describes colours comes
// before it), then each row of each pass in file order, still filtered. A failure found after some
// rows were handed on is thrown all the same, with the reason a file without rows would get.
//
// Every refusal throws PngFormatError with a reason of engine/barcode/failure.h; nothing else is
// thrown but std::bad_alloc (and what PngRows throws).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/barcode/failure.h"
#include "engine/codec/pngformat.h"

namespace velmora {

class PngFormatError : public Exception {
public:
    using Exception::Exception;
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

// Where the rows of the image data go.
class PngRows {
public:
    virtual ~PngRows() = default;
    virtual void Begin(const PngStructure& structure) = 0;
    // Row `row` of pass `pass` (of kAdam7, or 0 for a picture without interlacing): the filter
    // byte, then the row's filtered bytes.
    virtual void Row(int pass, std::uint32_t row, std::span<const std::uint8_t> bytes) = 0;
};

PngStructure ReadPng(std::span<const std::uint8_t> bytes, PngRows* rows);

// The structure alone: ReadPng without rows.
PngStructure ReadPngStructure(std::span<const std::uint8_t> bytes);

// True when the bytes begin with the eight bytes of the PNG signature.
bool HasPngSignature(std::span<const std::uint8_t> bytes) noexcept;

// True when the pixels may be transparent: an alpha channel, or a tRNS chunk.
bool HasAlpha(const PngStructure& structure) noexcept;

// The pass of the picture: kAdam7[pass] when interlaced, the whole picture otherwise.
const PngPass& PassOf(const PngHeader& header, int pass) noexcept;

// Bits a pixel takes in a row.
int BitsPerPixel(const PngHeader& header) noexcept;

}  // namespace velmora
