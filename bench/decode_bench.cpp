// SPDX-License-Identifier: MIT
// Reading one barcode file back: BMP and PNG decoding and bar reading, without the file system,
// directly and through the entry that every face calls (which must cost no more for a picture
// exactly as drawn); and decoding a large colour PNG picture, every row filter in turn, as other
// programs write them.
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/barcode/barreader.h"
#include "engine/barcode/drawing.h"
#include "engine/barcode/numberentry.h"
#include "engine/codec/bmpdecoder.h"
#include "engine/codec/bmpencoder.h"
#include "engine/codec/pngdecoder.h"
#include "engine/codec/pngencoder.h"
#include "engine/reading/readcodes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The file is made once, ahead of the loop, so the time covers decoding and reading alone.
// DoNotOptimize keeps the compiler from dropping a result that nothing uses.
void BM_DecodeAndReadBars(benchmark::State& state)
{
    const auto file = velmora::EncodeBmp(velmora::DrawPicture(velmora::CodeNumbers(200, 31, 7)));
    for (auto _ : state)
        benchmark::DoNotOptimize(velmora::ReadBars(velmora::DecodeBmp(file)));
}
BENCHMARK(BM_DecodeAndReadBars);

void BM_ReadCodesFromExactBmp(benchmark::State& state)
{
    // The same numbers as in BM_DecodeAndReadBars, so the two times can be compared directly.
    const auto file = velmora::EncodeBmp(velmora::DrawPicture(velmora::CodeNumbers(200, 31, 7)));
    for (auto _ : state)
        benchmark::DoNotOptimize(velmora::ReadCodesFromBytes(file));
}
BENCHMARK(BM_ReadCodesFromExactBmp);

void BM_DecodePngAndReadBars(benchmark::State& state)
{
    const auto file = velmora::EncodePng(velmora::DrawPicture(velmora::CodeNumbers(200, 31, 7)));
    for (auto _ : state)
        benchmark::DoNotOptimize(velmora::ReadBars(velmora::DecodePng(file)));
}
BENCHMARK(BM_DecodePngAndReadBars);

// Appends one PNG chunk: length, type, data and checksum, with both numbers written high byte
// first. The length counts the data alone, while the checksum covers the type as well, hence the
// start taken after the length.
void PutChunk(Bytes& out, std::string_view type, const Bytes& data)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(data.size() >> shift));
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    const auto crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(crc >> shift));
}

// A 1024 x 768 8-bit colour picture: smooth gradients with some noise, row y stored with the row
// filter y % 5, compressed by zlib's default level.
Bytes ColourPng()
{
    constexpr std::uint32_t kWidth = 1024, kHeight = 768, kStride = kWidth * 3;
    Bytes pixels(std::size_t{kStride} * kHeight);
    std::uint32_t noise = 12345;
    for (std::uint32_t y = 0; y < kHeight; ++y)
        for (std::uint32_t x = 0; x < kWidth; ++x)
            for (std::uint32_t c = 0; c < 3; ++c) {
                // Unsigned arithmetic wraps here by design. The fixed start value gives the same
                // picture on every run, and the top four bits used below add 0 to 15 to each
                // sample.
                noise = noise * 1103515245 + 12345;
                pixels[std::size_t{y} * kStride + x * 3 + c] =
                    static_cast<std::uint8_t>((x * (c + 1) / 4 + y / (c + 2) + (noise >> 28)) & 0xFF);
            }
    Bytes filtered;
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        const int filter = static_cast<int>(y % 5);
        filtered.push_back(static_cast<std::uint8_t>(filter));
        const std::uint8_t* row = pixels.data() + std::size_t{y} * kStride;
        // The first row has nothing above it; the filters then take zeros for the missing
        // neighbours, as they do left of the first pixel.
        const std::uint8_t* up = y > 0 ? row - kStride : nullptr;
        for (std::uint32_t i = 0; i < kStride; ++i) {
            // The neighbours come from the unfiltered pixels: a is the same channel one pixel to
            // the left, b the one above and c the one above left.
            const int a = i >= 3 ? row[i - 3] : 0;
            const int b = up ? up[i] : 0;
            const int c = up && i >= 3 ? up[i - 3] : 0;
            const int p = a + b - c;
            const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            // For filter 4 the order of the tests settles ties: a before b before c. With a = 10,
            // b = 20 and c = 10, p is 20, the distances are 10, 0 and 10, and b is chosen.
            const int predicted = filter == 1   ? a
                                  : filter == 2 ? b
                                  : filter == 3 ? (a + b) / 2
                                  : filter == 4 ? (pa <= pb && pa <= pc ? a : pb <= pc ? b : c)
                                                : 0;
            // The difference is kept modulo 256, so 5 - 10 is stored as 251 and the decoder's
            // addition wraps back to 5.
            filtered.push_back(static_cast<std::uint8_t>(row[i] - predicted));
        }
    }
    // compressBound gives the worst case, so the buffer is large enough; compress2 then sets size
    // to the length really used, and the buffer is cut to it.
    uLongf size = compressBound(static_cast<uLong>(filtered.size()));
    Bytes compressed(size);
    compress2(compressed.data(), &size, filtered.data(), static_cast<uLong>(filtered.size()), 6);
    compressed.resize(size);

    Bytes file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Width and height take four bytes each: 1024 is 0, 0, 4, 0 and 768 is 0, 0, 3, 0. After them
    // come 8 bits per channel and colour type 2, red, green and blue without a palette.
    PutChunk(file, "IHDR", {0, 0, kWidth >> 8, kWidth & 0xFF, 0, 0, kHeight >> 8, kHeight & 0xFF,
                            8, 2, 0, 0, 0});
    PutChunk(file, "IDAT", compressed);
    PutChunk(file, "IEND", {});
    return file;
}

void BM_DecodeColourPng(benchmark::State& state)
{
    const Bytes file = ColourPng();
    for (auto _ : state)
        benchmark::DoNotOptimize(velmora::DecodePng(file));
    // An item is one pixel, so the report shows pixels per second.
    state.SetItemsProcessed(state.iterations() * 1024 * 768);
}
BENCHMARK(BM_DecodeColourPng)->Unit(benchmark::kMillisecond);

}  // namespace
