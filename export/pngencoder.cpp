// SPDX-License-Identifier: MIT
#include "export/pngencoder.h"

#include <zlib.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string_view>

#include "barcode/bilevel.h"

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

// The rows as PNG stores them before compression: a filter byte and the packed pixels a row. A row
// equal to the one above is stored with the filter "up" (2), which leaves only zero bytes to
// compress; the other rows with no filter (0).
std::vector<std::uint8_t> RawRows(const Bilevel& bilevel, int scale)
{
    const auto n = static_cast<std::size_t>(scale);
    const std::size_t stride = 1 + (static_cast<std::size_t>(bilevel.Width()) * n + 7) / 8;
    std::vector<std::uint8_t> raw(stride * static_cast<std::size_t>(bilevel.Height()) * n);
    std::uint8_t* row = raw.data();
    for (int y = 0; y < bilevel.Height(); ++y) {
        for (std::size_t k = 0; k < n; ++k, row += stride) {
            if (k > 0 || bilevel.SameAsAbove(y)) {
                row[0] = 2;
                continue;
            }
            if (scale == 1) {
                std::memcpy(row + 1, bilevel.Row(y), bilevel.RowBytes());
                continue;
            }
            for (int x = 0; x < bilevel.Width(); ++x) {
                if (!bilevel.IsWhite(x, y))
                    continue;
                for (std::size_t bit = static_cast<std::size_t>(x) * n, end = bit + n; bit < end; ++bit)
                    row[1 + bit / 8] |= static_cast<std::uint8_t>(0x80u >> (bit % 8));
            }
        }
    }
    return raw;
}

// One deflate state a thread, reset for each picture: setting one up costs more than compressing
// the rows of a picture at scale 1. The filtered rows are mostly zero bytes and rows repeated a
// few rows apart: the fastest level finds them; an 8 KiB window holds all the rows at scale 1.
class Deflater {
public:
    Deflater()
    {
        if (deflateInit2(&stream_, 1, Z_DEFLATED, 13, 4, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::bad_alloc();
    }
    ~Deflater() { deflateEnd(&stream_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // Appends the zlib stream of the raw rows to out.
    void Compress(const std::vector<std::uint8_t>& raw, std::vector<std::uint8_t>& out)
    {
        deflateReset(&stream_);
        const std::size_t start = out.size();
        out.resize(start + deflateBound(&stream_, static_cast<uLong>(raw.size())));
        stream_.next_in = const_cast<Bytef*>(raw.data());
        stream_.avail_in = static_cast<uInt>(raw.size());
        stream_.next_out = out.data() + start;
        stream_.avail_out = static_cast<uInt>(out.size() - start);
        if (deflate(&stream_, Z_FINISH) != Z_STREAM_END)  // cannot happen: deflateBound's room
            throw std::length_error("compression PNG impossible");
        out.resize(start + stream_.total_out);
    }

private:
    z_stream stream_{};
};

}  // namespace

std::vector<std::uint8_t> EncodePng(const Bitmap& bitmap, const PictureOptions& options)
{
    return EncodePng(Bilevel(bitmap), options);
}

std::vector<std::uint8_t> EncodePng(const Bilevel& bitmap, const PictureOptions& options)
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
    thread_local Deflater deflater;
    deflater.Compress(raw, out);
    CloseChunk(out, chunk);
    chunk = OpenChunk(out, "IEND");
    CloseChunk(out, chunk);
    return out;
}

}  // namespace velmora
