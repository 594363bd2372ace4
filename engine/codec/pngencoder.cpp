// SPDX-License-Identifier: MIT
#include "engine/codec/pngencoder.h"

#include <zlib.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/barcode/bilevel.h"
#include "engine/barcode/failure.h"
#include "engine/codec/pngformat.h"

namespace velmora {
namespace {

// Appends a chunk whose data the caller has already appended after `start` + 8 bytes of room.
void CloseChunk(std::vector<std::uint8_t>& out, std::size_t start)
{
    const std::size_t length = out.size() - start - 8;
    for (int i = 0; i < 4; ++i)
        out[start + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(length >> (24 - 8 * i));
    const std::uint8_t* typed = out.data() + start + 4;
    const uLong crc = crc32(crc32(0, nullptr, 0), typed, static_cast<uInt>(length + 4));
    PngPutBig32(out, static_cast<std::uint32_t>(crc));
}

std::size_t OpenChunk(std::vector<std::uint8_t>& out, std::string_view type)
{
    const std::size_t start = out.size();
    out.insert(out.end(), 4, 0);  // length, filled in by CloseChunk
    out.insert(out.end(), type.begin(), type.end());
    return start;
}

// Adler-32 of the rows, summed as they are made. A row of a filter byte and zeros moves the sums
// by a formula (the first grows by the filter byte, the second by the first once for each byte of
// the row); zlib sums the other rows. The sums are reduced modulo 65521 only before they could
// grow too large, which at most 2^20 rows of at most 2^17 bytes never come near.
class RowsAdler {
public:
    void AddZeroRow(std::uint8_t filter, std::size_t stride) noexcept
    {
        SumPending();
        a_ += filter;
        b_ += stride * a_;
        if (b_ > kReduceAbove)
            Reduce();
    }
    // Rows that follow each other in memory are summed by one call to zlib.
    void AddRow(const std::uint8_t* row, std::size_t stride) noexcept
    {
        if (pending_ + pending_size_ != row)
            SumPending();
        if (pending_size_ == 0)
            pending_ = row;
        pending_size_ += stride;
    }
    uLong Value() noexcept
    {
        SumPending();
        return static_cast<uLong>(b_ % kBase << 16 | a_ % kBase);
    }

private:
    static constexpr std::uint64_t kBase = 65521;
    static constexpr std::uint64_t kReduceAbove = std::uint64_t{1} << 60;
    void Reduce() noexcept
    {
        a_ %= kBase;
        b_ %= kBase;
    }
    void SumPending() noexcept
    {
        if (pending_size_ == 0)
            return;
        const uLong adler = adler32_z(static_cast<uLong>(b_ % kBase << 16 | a_ % kBase), pending_,
                                      pending_size_);
        a_ = adler & 0xFFFF;
        b_ = adler >> 16;
        pending_size_ = 0;
    }

    std::uint64_t a_ = 1;
    std::uint64_t b_ = 0;
    const std::uint8_t* pending_ = nullptr;
    std::size_t pending_size_ = 0;
};

// The rows as PNG stores them before compression, and their Adler-32 checksum, which ends the
// zlib stream.
struct FilteredRows {
    std::vector<std::uint8_t> bytes;
    uLong adler = 1;
};

// A filter byte and the packed pixels a row. A row equal to the one above is stored with the
// filter "up" (2), which leaves only zero bytes to compress and to sum; the other rows with no
// filter (0).
FilteredRows FilterRows(const Bilevel& bilevel, int scale)
{
    const auto n = static_cast<std::size_t>(scale);
    const std::size_t stride = 1 + (static_cast<std::size_t>(bilevel.Width()) * n + 7) / 8;
    FilteredRows rows;
    rows.bytes.resize(stride * static_cast<std::size_t>(bilevel.Height()) * n);
    RowsAdler adler;
    std::uint8_t* row = rows.bytes.data();
    for (int y = 0; y < bilevel.Height(); ++y) {
        for (std::size_t k = 0; k < n; ++k, row += stride) {
            if (k > 0 || bilevel.SameAsAbove(y)) {
                row[0] = static_cast<std::uint8_t>(PngFilter::kUp);
                adler.AddZeroRow(row[0], stride);
                continue;
            }
            if (scale == 1) {
                std::memcpy(row + 1, bilevel.Row(y), bilevel.RowBytes());
            } else {
                for (int x = 0; x < bilevel.Width(); ++x) {
                    if (!bilevel.IsWhite(x, y))
                        continue;
                    for (std::size_t bit = static_cast<std::size_t>(x) * n, end = bit + n; bit < end;
                         ++bit)
                        row[1 + bit / 8] |= static_cast<std::uint8_t>(0x80u >> (bit % 8));
                }
            }
            adler.AddRow(row, stride);
        }
    }
    rows.adler = adler.Value();
    return rows;
}

// One deflate state a thread, reset for each picture: setting one up costs more than compressing
// the rows of a picture at scale 1. The filtered rows are mostly zero bytes and rows repeated a
// few rows apart: the fastest level finds them; an 8 KiB window holds all the rows at scale 1.
// zlib writes the bare deflate data; the stream's header and checksum are written here, the
// checksum being known from the rows at little cost (FilterRows).
class Deflater {
public:
    Deflater()
    {
        if (deflateInit2(&stream_, 1, Z_DEFLATED, -kWindowBits, 4, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::bad_alloc();
    }
    ~Deflater() { deflateEnd(&stream_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // Appends the zlib stream of the rows to out.
    void Compress(const FilteredRows& rows, std::vector<std::uint8_t>& out)
    {
        // Method deflate with an 8 KiB window, fastest level, no dictionary; the header is a
        // multiple of 31.
        constexpr unsigned kHeader = (8 + ((kWindowBits - 8) << 4)) << 8;
        constexpr unsigned kChecked = kHeader + 31 - kHeader % 31;
        out.push_back(static_cast<std::uint8_t>(kChecked >> 8));
        out.push_back(static_cast<std::uint8_t>(kChecked & 0xFF));

        // Into the thread's own buffer, which keeps its size from picture to picture, then the
        // few bytes written onto the file.
        deflateReset(&stream_);
        const uLong bound = deflateBound(&stream_, static_cast<uLong>(rows.bytes.size()));
        if (buffer_.size() < bound)
            buffer_.resize(bound);
        stream_.next_in = const_cast<Bytef*>(rows.bytes.data());
        stream_.avail_in = static_cast<uInt>(rows.bytes.size());
        stream_.next_out = buffer_.data();
        stream_.avail_out = static_cast<uInt>(buffer_.size());
        if (deflate(&stream_, Z_FINISH) != Z_STREAM_END)  // cannot happen: deflateBound's room
            throw std::length_error(std::string(Text(Reason::kCompressionFailed)));
        out.insert(out.end(), buffer_.begin(),
                   buffer_.begin() + static_cast<std::ptrdiff_t>(stream_.total_out));
        PngPutBig32(out, static_cast<std::uint32_t>(rows.adler));
    }

private:
    static constexpr int kWindowBits = 13;
    z_stream stream_{};
    std::vector<std::uint8_t> buffer_;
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
    const FilteredRows rows = FilterRows(bitmap, options.scale);

    std::vector<std::uint8_t> out(kPngSignature.begin(), kPngSignature.end());
    out.reserve(1024);
    std::size_t chunk = OpenChunk(out, "IHDR");
    PngPutBig32(out, width);
    PngPutBig32(out, height);
    // Depth 1, grey, deflate, adaptive filters, no interlacing.
    out.insert(out.end(), {1, static_cast<std::uint8_t>(PngColourType::kGrey), 0, 0, 0});
    CloseChunk(out, chunk);
    if (options.dpi != 0) {
        chunk = OpenChunk(out, "pHYs");
        const auto per_metre = static_cast<std::uint32_t>(PixelsPerMetre(options.dpi));
        PngPutBig32(out, per_metre);
        PngPutBig32(out, per_metre);
        out.push_back(1);  // unit: metre
        CloseChunk(out, chunk);
    }
    chunk = OpenChunk(out, "IDAT");
    thread_local Deflater deflater;
    deflater.Compress(rows, out);
    CloseChunk(out, chunk);
    chunk = OpenChunk(out, "IEND");
    CloseChunk(out, chunk);
    return out;
}

}  // namespace velmora
