// SPDX-License-Identifier: MIT
#include "engine/codec/jpegdecoder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/codec/pictureoptions.h"

// stb_image, for JPEG alone, from memory, with the same plain C code on every system (its SSE2
// paths are built on some targets and not on others), its functions private to this file.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_SIMD
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_FAILURE_STRINGS
#include <stb_image.h>

namespace velmora {
namespace {

// Markers (the byte after 0xFF).
constexpr std::uint8_t kMarkerStart = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kFirstRestart = 0xD0;
constexpr std::uint8_t kLastRestart = 0xD7;
constexpr std::uint8_t kStuffed = 0x00;  // 0xFF 0x00 in compressed data: a data byte 0xFF
constexpr std::uint8_t kTemporary = 0x01;
constexpr std::uint8_t kBaseline = 0xC0;
constexpr std::uint8_t kSequential = 0xC1;
constexpr std::uint8_t kProgressive = 0xC2;
constexpr std::uint8_t kHuffmanTable = 0xC4;
constexpr std::uint8_t kArithmeticTable = 0xCC;

constexpr int kBlockSide = 8;
constexpr int kMaxSampling = 4;

[[noreturn]] void Fail(Reason reason)
{
    throw JpegFormatError(std::string(Text(reason)));
}

bool IsFrameMarker(std::uint8_t marker) noexcept
{
    return marker >= 0xC0 && marker <= 0xCF && marker != kHuffmanTable &&
           marker != kArithmeticTable && marker != 0xC8;
}

struct Frame {
    int width = 0;
    int height = 0;
    int components = 0;
    std::int64_t blocks = 0;  // 8 x 8 blocks over every component
};

// The frame header's segment (after its length): its size, components and their sampling.
Frame ReadFrame(std::uint8_t marker, std::span<const std::uint8_t> segment)
{
    if (marker != kBaseline && marker != kSequential && marker != kProgressive)
        Fail(Reason::kJpegKindNotSupported);
    if (segment.size() < 6)
        Fail(Reason::kJpegDamaged);
    if (segment[0] != 8)
        Fail(Reason::kJpegKindNotSupported);  // 12-bit samples
    Frame frame;
    frame.height = segment[1] << 8 | segment[2];
    frame.width = segment[3] << 8 | segment[4];
    frame.components = segment[5];
    if (frame.width == 0 || frame.height == 0 ||
        (frame.components != 1 && frame.components != 3 && frame.components != 4) ||
        segment.size() != 6 + 3 * static_cast<std::size_t>(frame.components))
        Fail(Reason::kJpegDamaged);
    if (frame.width > Bitmap::kMaxSide || frame.height > Bitmap::kMaxSide ||
        std::int64_t{frame.width} * frame.height > kMaxDecodedPixels)
        throw JpegFormatError(DescribeWith(Reason::kPictureTooLarge, frame.width, frame.height));
    int h_max = 1;
    int v_max = 1;
    for (std::size_t c = 0; c < static_cast<std::size_t>(frame.components); ++c) {
        const int h = segment[7 + 3 * c] >> 4;
        const int v = segment[7 + 3 * c] & 15;
        if (h < 1 || h > kMaxSampling || v < 1 || v > kMaxSampling)
            Fail(Reason::kJpegDamaged);
        h_max = std::max(h_max, h);
        v_max = std::max(v_max, v);
    }
    const auto blocks_along = [](std::int64_t size, int sampling, int max) {
        const std::int64_t samples = (size * sampling + max - 1) / max;
        return (samples + kBlockSide - 1) / kBlockSide;
    };
    for (std::size_t c = 0; c < static_cast<std::size_t>(frame.components); ++c) {
        const int h = segment[7 + 3 * c] >> 4;
        const int v = segment[7 + 3 * c] & 15;
        frame.blocks += blocks_along(frame.width, h, h_max) * blocks_along(frame.height, v, v_max);
    }
    return frame;
}

// The Huffman tables defined so far, by class (0 DC, 1 AC) and number (0-3).
using DefinedTables = std::array<std::array<bool, 4>, 2>;

// A segment of Huffman tables: each a class and number, sixteen counts of codes by length and
// that many symbols, filling the segment exactly. A table holds at most 256 symbols (one for each
// byte value); the decoder's tables have no room for more.
void CheckHuffmanTables(std::span<const std::uint8_t> segment, DefinedTables& defined)
{
    std::size_t at = 0;
    while (at < segment.size()) {
        if (segment.size() - at < 17)
            Fail(Reason::kJpegDamaged);
        const std::uint8_t table = segment[at];
        if ((table >> 4) > 1 || (table & 15) > 3)
            Fail(Reason::kJpegDamaged);
        std::size_t symbols = 0;
        for (std::size_t length = 1; length <= 16; ++length)
            symbols += segment[at + length];
        if (symbols > 256 || segment.size() - at - 17 < symbols)
            Fail(Reason::kJpegDamaged);
        defined[table >> 4][table & 15] = true;
        at += 17 + symbols;
    }
}

// A scan's header: its components, each with the numbers of its DC and AC tables, then the
// spectral selection and the approximation. A scan that holds the DC coefficients (it starts at 0)
// decodes with the DC tables it names, one that holds AC coefficients (it ends above 0) with the
// AC tables: those must have been defined before it, or the decoder would read tables it never
// built.
void CheckScanHeader(std::span<const std::uint8_t> segment, const DefinedTables& defined)
{
    if (segment.empty() || segment[0] < 1 || segment[0] > 4 ||
        segment.size() != 1 + 2 * std::size_t{segment[0]} + 3)
        Fail(Reason::kJpegDamaged);
    const std::size_t components = segment[0];
    const std::uint8_t spectral_start = segment[1 + 2 * components];
    const std::uint8_t spectral_end = segment[2 + 2 * components];
    for (std::size_t c = 0; c < components; ++c) {
        const std::uint8_t tables = segment[2 + 2 * c];
        const std::size_t dc = tables >> 4;
        const std::size_t ac = tables & 15;
        if ((spectral_start == 0 && (dc > 3 || !defined[0][dc])) ||
            (spectral_end > 0 && (ac > 3 || !defined[1][ac])))
            Fail(Reason::kJpegDamaged);
    }
}

// Walks the whole file: its segments, one frame, scans whose compressed data ends at a marker,
// the end-of-image marker. Returns the frame; throws for anything out of place or missing.
Frame CheckStructure(std::span<const std::uint8_t> bytes)
{
    const std::size_t size = bytes.size();
    if (size < 2 || bytes[0] != kMarkerStart || bytes[1] != kStartOfImage)
        Fail(Reason::kNotJpeg);
    Frame frame;
    DefinedTables defined{};
    std::int64_t compressed = 0;  // bytes of compressed data in every scan
    bool scanned = false;
    std::size_t at = 2;
    for (;;) {
        if (at >= size)
            Fail(Reason::kJpegTruncated);
        if (bytes[at] != kMarkerStart)
            Fail(Reason::kJpegDamaged);
        while (at < size && bytes[at] == kMarkerStart)  // fill bytes before a marker
            ++at;
        if (at >= size)
            Fail(Reason::kJpegTruncated);
        const std::uint8_t marker = bytes[at++];
        if (marker == kEndOfImage)
            break;
        if (marker == kStartOfImage || marker == kTemporary || marker == kStuffed ||
            (marker >= kFirstRestart && marker <= kLastRestart))
            Fail(Reason::kJpegDamaged);  // markers that stand alone have no place here
        if (size - at < 2)
            Fail(Reason::kJpegTruncated);
        const std::size_t length = std::size_t{bytes[at]} << 8 | bytes[at + 1];
        if (length < 2)
            Fail(Reason::kJpegDamaged);
        if (size - at < length)
            Fail(Reason::kJpegTruncated);
        const std::span<const std::uint8_t> segment = bytes.subspan(at + 2, length - 2);
        at += length;
        if (IsFrameMarker(marker)) {
            if (frame.components != 0)
                Fail(Reason::kJpegDamaged);  // a second frame
            frame = ReadFrame(marker, segment);
        } else if (marker == kHuffmanTable) {
            CheckHuffmanTables(segment, defined);
        } else if (marker == kArithmeticTable) {
            Fail(Reason::kJpegKindNotSupported);
        } else if (marker == kStartOfScan) {
            if (frame.components == 0)
                Fail(Reason::kJpegDamaged);
            CheckScanHeader(segment, defined);
            // The compressed data: up to the first marker that is neither a stuffed byte nor a
            // restart marker.
            const std::size_t start = at;
            for (;;) {
                while (at < size && bytes[at] != kMarkerStart)
                    ++at;
                if (size - at < 2)
                    Fail(Reason::kJpegTruncated);
                const std::uint8_t next = bytes[at + 1];
                if (next == kStuffed || (next >= kFirstRestart && next <= kLastRestart)) {
                    at += 2;
                    continue;
                }
                break;
            }
            compressed += static_cast<std::int64_t>(at - start);
            scanned = true;
        }
    }
    if (!scanned)
        Fail(Reason::kJpegNoImageData);
    if (compressed * 8 < frame.blocks)
        Fail(Reason::kJpegTruncated);
    return frame;
}

struct StbFree {
    void operator()(stbi_uc* pixels) const noexcept { stbi_image_free(pixels); }
};

}  // namespace

bool HasJpegSignature(std::span<const std::uint8_t> bytes) noexcept
{
    return bytes.size() >= 3 && bytes[0] == kMarkerStart && bytes[1] == kStartOfImage &&
           bytes[2] == kMarkerStart;
}

Bitmap DecodeJpeg(std::span<const std::uint8_t> bytes)
{
    const Frame frame = CheckStructure(bytes);
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        Fail(Reason::kJpegDamaged);
    const int channels = frame.components == 1 ? 1 : 3;
    int width = 0;
    int height = 0;
    int components = 0;
    const std::unique_ptr<stbi_uc, StbFree> pixels(stbi_load_from_memory(
        bytes.data(), static_cast<int>(bytes.size()), &width, &height, &components, channels));
    if (!pixels || width != frame.width || height != frame.height)
        Fail(Reason::kJpegDamaged);
    Bitmap picture(width, height);
    const std::size_t row_size = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    for (int y = 0; y < height; ++y) {
        const stbi_uc* in = pixels.get() + static_cast<std::size_t>(y) * row_size;
        std::uint8_t* out = picture.Row(y);
        for (int x = 0; x < width; ++x, in += channels, out += 3) {
            out[0] = in[channels - 1];  // blue (or grey)
            out[1] = in[channels == 1 ? 0 : 1];
            out[2] = in[0];
        }
    }
    return picture;
}

}  // namespace velmora
