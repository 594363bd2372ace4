// SPDX-License-Identifier: MIT
// The parts of the PNG file format that the PNG encoder and the PNG decoder share.
//
// A file is the eight-byte signature and a list of chunks; a chunk is its data's length (four
// bytes, big-endian, at most 2^31 - 1), its four-letter type, the data, and the CRC-32 of type and
// data. The header (IHDR, 13 bytes) gives width, height, bit depth, colour type, compression method
// (0, deflate), filter method (0, adaptive) and interlace method (0 none, 1 Adam7). The image data
// (IDAT) is one zlib stream split over one or more chunks: the rows of each pass, each a filter
// byte (0 to 4) and the row's samples packed at the bit depth, leftmost in the high bits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora {

inline constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Length, type and CRC around a chunk's data.
inline constexpr std::size_t kPngChunkFrame = 12;
inline constexpr std::uint32_t kPngMaxChunkLength = 0x7FFFFFFF;
inline constexpr std::size_t kPngHeaderLength = 13;

// Colour types of the PNG header.
enum class PngColourType : std::uint8_t {
    kGrey = 0,
    kColour = 2,
    kPalette = 3,
    kGreyAlpha = 4,
    kColourAlpha = 6,
};

// Samples a pixel of the colour type.
constexpr int PngChannels(PngColourType type) noexcept
{
    switch (type) {
    case PngColourType::kGrey: return 1;
    case PngColourType::kColour: return 3;
    case PngColourType::kPalette: return 1;
    case PngColourType::kGreyAlpha: return 2;
    case PngColourType::kColourAlpha: return 4;
    }
    return 1;
}

// The row filters: each byte of a row is stored as its difference from a prediction made of the
// byte a pixel to its left (a), the byte above it (b) and the byte above and to the left (c).
enum class PngFilter : std::uint8_t {
    kNone = 0,
    kSub = 1,      // a
    kUp = 2,       // b
    kAverage = 3,  // (a + b) / 2
    kPaeth = 4,    // whichever of a, b, c is nearest to a + b - c
};
inline constexpr std::uint8_t kPngLastFilter = 4;

// The seven passes of Adam7 interlacing: the pixels (x0 + i dx, y0 + j dy).
struct PngPass {
    std::uint32_t x0, y0, dx, dy;
};
inline constexpr std::array<PngPass, 7> kAdam7{{
    {0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2},
}};
// The one pass of a picture without interlacing.
inline constexpr PngPass kPngWholePicture{0, 0, 1, 1};

// The number of columns (or rows) of a pass over a picture side of `size` pixels.
constexpr std::uint32_t PassSize(std::uint32_t size, std::uint32_t start, std::uint32_t step) noexcept
{
    return size > start ? (size - start + step - 1) / step : 0;
}

inline std::uint32_t PngBig32(const std::uint8_t* bytes) noexcept
{
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
           std::uint32_t{bytes[2]} << 8 | bytes[3];
}

inline void PngPutBig32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace velmora
