// SPDX-License-Identifier: MIT
#include "engine/codec/pngstructure.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "engine/codec/pictureoptions.h"

namespace velmora {
namespace {

// A deflate stream expands at most 1032 times (a 258-byte copy costs at least two bits).
constexpr double kMaxDeflateRatio = 1032;

// PNG readers refuse sides above a million pixels as damage, whatever the picture's size limit.
constexpr std::uint32_t kMaxHeaderSide = 1000000;

[[noreturn]] void Fail(Reason reason)
{
    throw PngFormatError(std::string(Text(reason)));
}

PngHeader ReadHeader(std::span<const std::uint8_t> data)
{
    if (data.size() != kPngHeaderLength)
        Fail(Reason::kPngBadHeader);
    PngHeader header;
    header.width = PngBig32(data.data());
    header.height = PngBig32(data.data() + 4);
    header.bit_depth = data[8];
    const int type = data[9];
    const int depth = header.bit_depth;
    const bool depth_fits = [&] {
        switch (type) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6: return depth == 8 || depth == 16;
        default: return false;
        }
    }();
    if (header.width == 0 || header.height == 0 || header.width > kMaxHeaderSide ||
        header.height > kMaxHeaderSide || !depth_fits || data[10] != 0 || data[11] != 0 ||
        data[12] > 1)
        Fail(Reason::kPngBadHeader);
    header.colour_type = static_cast<PngColourType>(type);
    header.interlaced = data[12] == 1;
    return header;
}

// The image data as the rows of its passes: inflates it, checks the filter byte that starts each
// row, and hands every row on to `rows` when there are any, until the last row of the last pass.
class ImageData {
public:
    ImageData(const PngHeader& header, PngRows* rows) : header_(header), rows_(rows)
    {
        if (inflateInit(&stream_) != Z_OK)
            throw std::bad_alloc();
        NextPass(0);
    }
    ~ImageData() { inflateEnd(&stream_); }
    ImageData(const ImageData&) = delete;
    ImageData& operator=(const ImageData&) = delete;

    bool Complete() const noexcept { return pass_ >= Passes(); }

    void Feed(std::span<const std::uint8_t> data)
    {
        stream_.next_in = const_cast<Bytef*>(data.data());
        stream_.avail_in = static_cast<uInt>(data.size());
        while (stream_.avail_in > 0 && !Complete() && !ended_) {
            stream_.next_out = buffer_.data();
            stream_.avail_out = static_cast<uInt>(buffer_.size());
            const int result = inflate(&stream_, Z_NO_FLUSH);
            if (result == Z_MEM_ERROR)
                throw std::bad_alloc();
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
                Fail(Reason::kPngBadData);
            Walk(std::span(buffer_.data(), buffer_.size() - stream_.avail_out));
            ended_ = result == Z_STREAM_END;
        }
    }

private:
    int Passes() const noexcept { return header_.interlaced ? 7 : 1; }

    // Sets up the first pass from `pass` on that holds any pixel.
    void NextPass(int pass)
    {
        for (pass_ = pass; pass_ < Passes(); ++pass_) {
            const PngPass& p = PassOf(header_, pass_);
            const std::uint64_t width = PassSize(header_.width, p.x0, p.dx);
            const std::uint64_t height = PassSize(header_.height, p.y0, p.dy);
            if (width > 0 && height > 0) {
                row_bytes_ = 1 + (width * static_cast<std::uint64_t>(BitsPerPixel(header_)) + 7) / 8;
                rows_left_ = height;
                row_ = 0;
                row_position_ = 0;
                if (rows_ != nullptr)
                    pending_.resize(static_cast<std::size_t>(row_bytes_));
                return;
            }
        }
    }

    void Walk(std::span<const std::uint8_t> data)
    {
        std::size_t i = 0;
        while (i < data.size() && !Complete()) {
            if (row_position_ == 0 && data[i] > kPngLastFilter)
                Fail(Reason::kPngBadFilter);
            const auto step = static_cast<std::size_t>(
                std::min<std::uint64_t>(row_bytes_ - row_position_, data.size() - i));
            if (rows_ != nullptr)
                Hand(data.subspan(i, step));
            i += step;
            row_position_ += step;
            if (row_position_ == row_bytes_) {
                row_position_ = 0;
                ++row_;
                if (--rows_left_ == 0)
                    NextPass(pass_ + 1);
            }
        }
    }

    // A row that lies whole in the inflated bytes goes on from there; one that does not is put
    // together first.
    void Hand(std::span<const std::uint8_t> part)
    {
        const bool whole = row_position_ == 0 && part.size() == row_bytes_;
        if (!whole)
            std::memcpy(pending_.data() + row_position_, part.data(), part.size());
        if (row_position_ + part.size() == row_bytes_)
            rows_->Row(pass_, row_, whole ? part : std::span<const std::uint8_t>(pending_));
    }

    PngHeader header_;
    PngRows* rows_;
    z_stream stream_{};
    std::array<std::uint8_t, 16384> buffer_{};
    std::vector<std::uint8_t> pending_;
    int pass_ = 0;
    std::uint64_t row_bytes_ = 0;
    std::uint64_t rows_left_ = 0;
    std::uint32_t row_ = 0;
    std::uint64_t row_position_ = 0;
    bool ended_ = false;
};

bool IsType(const std::uint8_t* type, std::string_view name) noexcept
{
    return std::memcmp(type, name.data(), 4) == 0;
}

// The chunks that change colours; one that breaks its own rules is left out, as PNG readers do.
void ReadAncillary(const std::uint8_t* type, std::span<const std::uint8_t> data,
                   PngStructure& structure)
{
    const PngHeader& header = structure.header;
    if (IsType(type, "tRNS") && structure.transparency.empty()) {
        structure.transparency.assign(data.begin(), data.end());
    } else if (IsType(type, "gAMA") && data.size() == 4 && !structure.srgb) {
        const std::uint32_t gamma = PngBig32(data.data());
        if (gamma >= 16 && gamma <= 625000000)
            structure.gamma = static_cast<std::int32_t>(gamma);
    } else if (IsType(type, "sRGB") && data.size() == 1) {
        structure.gamma = 45455;
        structure.srgb = true;
    } else if (IsType(type, "sBIT")) {
        const bool palette = header.colour_type == PngColourType::kPalette;
        const auto channels = static_cast<std::size_t>(palette ? 3 : PngChannels(header.colour_type));
        const int depth = palette ? 8 : header.bit_depth;
        if (data.size() != channels ||
            std::any_of(data.begin(), data.end(), [&](int bits) { return bits == 0 || bits > depth; }))
            return;
        const bool colour = (static_cast<int>(header.colour_type) & 2) != 0;
        structure.significant_bits = colour ? std::max({data[0], data[1], data[2]}) : data[0];
    }
}

// A file that stops inside the signature is truncated; any other bytes are no PNG file.
void CheckPngSignature(std::span<const std::uint8_t> bytes)
{
    if (!HasPngSignature(bytes))
        Fail(bytes.size() < kPngSignature.size() && !bytes.empty() && bytes[0] == kPngSignature[0]
                 ? Reason::kPngTruncated
                 : Reason::kNotPng);
}

// Refuses a picture of more than kMaxDecodedPixels pixels, or one that the file is too small to
// hold: uncompressed, a pixel takes at least a bit in palette pictures and in grey ones without
// transparency (which may have 1-bit samples), eight bits a sample otherwise.
void CheckPictureSize(const PngStructure& structure, std::size_t file_size)
{
    const std::int64_t width = structure.header.width;
    const std::int64_t height = structure.header.height;
    if (width > Bitmap::kMaxSide || height > Bitmap::kMaxSide ||
        width * height > kMaxDecodedPixels)
        throw PngFormatError(DescribeWith(Reason::kPictureTooLarge, width, height));
    const int type = static_cast<int>(structure.header.colour_type);
    const bool alpha = HasAlpha(structure);
    const bool packed = structure.header.colour_type == PngColourType::kPalette ||
                        ((type & 2) == 0 && !alpha);
    const double bits = packed ? 1 : 8.0 * ((type & 2) != 0 ? 3 : 1) + (alpha ? 8 : 0);
    if (static_cast<double>(file_size) * kMaxDeflateRatio <
        static_cast<double>(width) * static_cast<double>(height) * bits / 8)
        Fail(Reason::kPngTruncated);
}

}  // namespace

bool HasAlpha(const PngStructure& structure) noexcept
{
    return (static_cast<int>(structure.header.colour_type) & 4) != 0 ||
           !structure.transparency.empty();
}

bool HasPngSignature(std::span<const std::uint8_t> bytes) noexcept
{
    return bytes.size() >= kPngSignature.size() &&
           std::memcmp(bytes.data(), kPngSignature.data(), kPngSignature.size()) == 0;
}

const PngPass& PassOf(const PngHeader& header, int pass) noexcept
{
    return header.interlaced ? kAdam7[static_cast<std::size_t>(pass)] : kPngWholePicture;
}

int BitsPerPixel(const PngHeader& header) noexcept
{
    return PngChannels(header.colour_type) * header.bit_depth;
}

PngStructure ReadPng(std::span<const std::uint8_t> bytes, PngRows* rows)
{
    CheckPngSignature(bytes);
    PngStructure structure;
    std::unique_ptr<ImageData> image_data;
    std::size_t offset = kPngSignature.size();
    for (bool first = true;; first = false) {
        if (bytes.size() - offset < 8)
            Fail(Reason::kPngTruncated);
        const std::uint32_t length = PngBig32(bytes.data() + offset);
        const std::uint8_t* type = bytes.data() + offset + 4;
        if (length > kPngMaxChunkLength)
            Fail(Reason::kPngDamaged);
        if (first && !IsType(type, "IHDR"))
            Fail(Reason::kPngBadHeader);
        const bool is_data = IsType(type, "IDAT");
        if (image_data && !is_data)
            Fail(Reason::kPngTruncated);  // the image data stops before its last row
        if (bytes.size() - offset - 8 < std::uint64_t{length} + 4)
            Fail(Reason::kPngTruncated);
        const std::span<const std::uint8_t> data(type + 4, length);
        if (is_data) {
            if (structure.header.colour_type == PngColourType::kPalette &&
                structure.palette.empty())
                Fail(Reason::kPngDamaged);
            if (!image_data) {
                CheckPictureSize(structure, bytes.size());
                if (rows != nullptr)
                    rows->Begin(structure);
                image_data = std::make_unique<ImageData>(structure.header, rows);
            }
            image_data->Feed(data);
        }
        const auto crc = static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0), type, length + 4));
        const bool crc_right = crc == PngBig32(type + 4 + length);
        const bool ancillary = (type[0] & 0x20) != 0;
        if (!crc_right && !ancillary)
            Fail(Reason::kPngBadChecksum);
        if (first) {
            structure.header = ReadHeader(data);
        } else if (IsType(type, "IHDR")) {
            Fail(Reason::kPngBadHeader);
        } else if (IsType(type, "IEND")) {
            Fail(Reason::kPngNoImageData);
        } else if (IsType(type, "PLTE")) {
            if (length == 0 || length % 3 != 0 || length > 256 * 3)
                Fail(Reason::kPngDamaged);
            structure.palette.resize(length / 3);
            std::memcpy(structure.palette.data(), data.data(), length);
        } else if (is_data) {
            if (image_data->Complete())
                return structure;  // what follows the image is not needed to show it
        } else if (!ancillary) {
            Fail(Reason::kPngDamaged);  // a chunk that a reader must understand, unknown
        } else if (crc_right) {
            ReadAncillary(type, data, structure);  // a damaged optional chunk is left out
        }
        offset += kPngChunkFrame + std::size_t{length};
    }
}

PngStructure ReadPngStructure(std::span<const std::uint8_t> bytes)
{
    return ReadPng(bytes, nullptr);
}

}  // namespace velmora
