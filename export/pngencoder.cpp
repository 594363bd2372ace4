// SPDX-License-Identifier: MIT
#include "export/pngencoder.h"

#include <zlib.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string_view>

namespace velmora {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Appends a chunk whose data the caller has already appended after `start` + 8 bytes of room.
void CloseChunk(std::vector<std::uint8_t>& out, std::size_t start)
{
    const std::size_t length = out.size() - start - 8;
    for (int i = 0; i < 4; ++i)
        out[start + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(length >> (24 - 8 * i));
    const std::uint8_t* typed = out.data() + start + 4;
    const uLong crc = crc32(crc32(0, nullptr, 0), typed, static_cast<uInt>(length + 4));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

std::size_t OpenChunk(std::vector<std::uint8_t>& out, std::string_view type)
{
    const std::size_t start = out.size();
    out.insert(out.end(), 4, 0);  // length, filled in by CloseChunk
    out.insert(out.end(), type.begin(), type.end());
    return start;
}

// The rows as PNG stores them before compression: a filter byte and the packed pixels a row.
std::vector<std::uint8_t> RawRows(const Bitmap& bitmap, int scale)
{
    const std::size_t width = static_cast<std::size_t>(bitmap.Width()) * static_cast<std::size_t>(scale);
    const std::size_t stride = 1 + (width + 7) / 8;
    std::vector<std::uint8_t> raw(stride * static_cast<std::size_t>(bitmap.Height()) *
                                  static_cast<std::size_t>(scale));
    std::uint8_t* row = raw.data();
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint8_t* pixel = bitmap.Row(y);
        std::uint8_t* bits = row + 1;  // row[0] = 0: no filter
        std::size_t out_x = 0;
        for (int x = 0; x < bitmap.Width(); ++x, pixel += 3) {
            const bool white = (pixel[0] | pixel[1] | pixel[2]) != 0;
            for (int k = 0; k < scale; ++k, ++out_x)
                if (white)
                    bits[out_x / 8] |= static_cast<std::uint8_t>(0x80u >> (out_x % 8));
        }
        for (int k = 1; k < scale; ++k)
            std::memcpy(row + stride * static_cast<std::size_t>(k), row, stride);
        row += stride * static_cast<std::size_t>(scale);
    }
    return raw;
}

void Compress(const std::vector<std::uint8_t>& raw, std::vector<std::uint8_t>& out)
{
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK)
        throw std::bad_alloc();
    const std::size_t start = out.size();
    out.resize(start + deflateBound(&stream, static_cast<uLong>(raw.size())));
    stream.next_in = const_cast<Bytef*>(raw.data());
    stream.avail_in = static_cast<uInt>(raw.size());
    stream.next_out = out.data() + start;
    stream.avail_out = static_cast<uInt>(out.size() - start);
    const int status = deflate(&stream, Z_FINISH);
    const std::size_t written = stream.total_out;
    deflateEnd(&stream);
    if (status != Z_STREAM_END)  // cannot happen with an output of deflateBound's size
        throw std::length_error("compression PNG impossible");
    out.resize(start + written);
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Bitmap& bitmap, const PictureOptions& options)
{
    CheckPictureOptions(options);
    const auto width = static_cast<std::uint32_t>(bitmap.Width() * options.scale);
    const auto height = static_cast<std::uint32_t>(bitmap.Height() * options.scale);
    const std::vector<std::uint8_t> raw = RawRows(bitmap, options.scale);

    std::vector<std::uint8_t> out(kSignature.begin(), kSignature.end());
    out.reserve(1024);
    std::size_t chunk = OpenChunk(out, "IHDR");
    PutU32(out, width);
    PutU32(out, height);
    out.insert(out.end(), {1, 0, 0, 0, 0});  // depth 1, grey, deflate, adaptive filters, no interlace
    CloseChunk(out, chunk);
    if (options.dpi != 0) {
        chunk = OpenChunk(out, "pHYs");
        const auto per_metre = static_cast<std::uint32_t>(PixelsPerMetre(options.dpi));
        PutU32(out, per_metre);
        PutU32(out, per_metre);
        out.push_back(1);  // unit: metre
        CloseChunk(out, chunk);
    }
    chunk = OpenChunk(out, "IDAT");
    Compress(raw, out);
    CloseChunk(out, chunk);
    chunk = OpenChunk(out, "IEND");
    CloseChunk(out, chunk);
    return out;
}

}  // namespace velmora
