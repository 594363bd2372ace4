// SPDX-License-Identifier: MIT
#include "engine/labels/codeimage.h"

#include <zlib.h>

#include <cstring>
#include <new>
#include <stdexcept>

#include "engine/barcode/scaling.h"

namespace velmora {

// One raw deflate state, reset for every run so that no run refers to bytes of another.
struct CodeImageEncoder::Stream {
    z_stream z{};
    Stream()
    {
        if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::bad_alloc();
    }
    ~Stream() { deflateEnd(&z); }
};

CodeImageEncoder::CodeImageEncoder(int scale) : scale_(scale)
{
    if (scale < 1 || scale > kMaxScale)
        throw std::invalid_argument("facteur d'agrandissement hors limites");
    stream_ = std::make_unique<Stream>();
}

CodeImageEncoder::~CodeImageEncoder() = default;

const CodeImageEncoder::Run& CodeImageEncoder::Compress(std::string key)
{
    if (const auto found = runs_.find(key); found != runs_.end())
        return found->second;
    if (runs_.size() >= kMaxCachedRuns)
        runs_.clear();
    Run run;
    run.length = rows_.size();
    run.adler = adler32_z(adler32(0, nullptr, 0), rows_.data(), rows_.size());
    z_stream& z = stream_->z;
    deflateReset(&z);
    scratch_.resize(deflateBound(&z, static_cast<uLong>(rows_.size())) + 16);
    z.next_in = rows_.data();
    z.avail_in = static_cast<uInt>(rows_.size());
    z.next_out = scratch_.data();
    z.avail_out = static_cast<uInt>(scratch_.size());
    // A sync flush ends the part on a byte boundary without ending the stream.
    if (deflate(&z, Z_SYNC_FLUSH) != Z_OK || z.avail_in != 0)  // cannot happen: deflateBound's room
        throw std::length_error("compression de l'image impossible");
    run.deflated.assign(reinterpret_cast<const char*>(scratch_.data()), z.total_out);
    return runs_.emplace(std::move(key), std::move(run)).first->second;
}

// A picture row at k samples a pixel, stored as it is (filter 0).
const CodeImageEncoder::Run& CodeImageEncoder::FirstRow(const std::uint8_t* row,
                                                         std::size_t row_bytes, int width)
{
    std::string key = "r";
    key.append(reinterpret_cast<const char*>(row), row_bytes);
    if (const auto found = runs_.find(key); found != runs_.end())
        return found->second;
    const auto k = static_cast<std::size_t>(scale_);
    rows_.assign(1 + (static_cast<std::size_t>(width) * k + 7) / 8, 0);
    std::uint8_t* samples = rows_.data() + 1;
    for (int x = 0; x < width; ++x) {
        if ((row[x / 8] >> (7 - x % 8) & 1) == 0)
            continue;
        for (std::size_t bit = static_cast<std::size_t>(x) * k, end = bit + k; bit < end; ++bit)
            samples[bit / 8] |= static_cast<std::uint8_t>(0x80u >> (bit % 8));
    }
    return Compress(std::move(key));
}

// `count` rows "same as above" (filter 2, all zero), whatever the picture.
const CodeImageEncoder::Run& CodeImageEncoder::RepeatedRows(std::size_t count, int width)
{
    std::string key = "=" + std::to_string(count);
    if (const auto found = runs_.find(key); found != runs_.end())
        return found->second;
    const std::size_t stride = 1 + (static_cast<std::size_t>(width) * static_cast<std::size_t>(scale_) + 7) / 8;
    rows_.assign(stride * count, 0);
    for (std::size_t i = 0; i < count; ++i)
        rows_[i * stride] = 2;
    return Compress(std::move(key));
}

const std::string& CodeImageEncoder::Encode(const Bilevel& picture)
{
    out_.clear();
    out_ += "\x78\x9C";  // zlib: deflate, 32 KiB window, no dictionary
    uLong adler = adler32(0, nullptr, 0);
    const auto append = [&](const Run& run) {
        out_ += run.deflated;
        adler = adler32_combine(adler, run.adler, static_cast<z_off_t>(run.length));
    };
    for (int y = 0; y < picture.Height();) {
        int rows = 1;
        while (y + rows < picture.Height() && picture.SameAsAbove(y + rows))
            ++rows;
        // The run's first row, then the rest of its k rows and the k rows of each equal row.
        append(FirstRow(picture.Row(y), picture.RowBytes(), picture.Width()));
        const std::size_t repeated = static_cast<std::size_t>(rows) * static_cast<std::size_t>(scale_) - 1;
        if (repeated > 0)
            append(RepeatedRows(repeated, picture.Width()));
        y += rows;
    }
    out_ += std::string_view("\x03\x00", 2);  // an empty final block
    for (int shift = 24; shift >= 0; shift -= 8)
        out_ += static_cast<char>(adler >> shift & 0xFF);
    return out_;
}

}  // namespace velmora
