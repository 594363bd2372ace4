// SPDX-License-Identifier: MIT
#include "engine/codec/pngstructure.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine/codec/bmpdecoder.h"

namespace velmora {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// A deflate stream expands at most 1032 times (a 258-byte copy costs at least two bits).
constexpr double kMaxDeflateRatio = 1032;

// PNG readers refuse sides above a million pixels as damage, whatever the picture's size limit.
constexpr std::uint32_t kMaxHeaderSide = 1000000;

[[noreturn]] void Fail(const char* reason)
{
    throw EPngFormatError(reason);
}

[[noreturn]] void FailTruncated()
{
    Fail("fichier PNG tronqué");
}

std::uint32_t Big32(const std::uint8_t* bytes) noexcept
{
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
           std::uint32_t{bytes[2]} << 8 | bytes[3];
}

int Channels(PngColourType type) noexcept
{
    switch (type) {
    case PngColourType::kColour: return 3;
    case PngColourType::kGreyAlpha: return 2;
    case PngColourType::kColourAlpha: return 4;
    default: return 1;
    }
}

PngHeader ReadHeader(std::span<const std::uint8_t> data)
{
    if (data.size() != 13)
        Fail("fichier PNG endommagé (en-tête invalide)");
    PngHeader header;
    header.width = Big32(data.data());
    header.height = Big32(data.data() + 4);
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
        Fail("fichier PNG endommagé (en-tête invalide)");
    header.colour_type = static_cast<PngColourType>(type);
    header.interlaced = data[12] == 1;
    return header;
}

// The image data as the rows of its passes: inflates it and checks the filter byte that starts
// each row, until the last row of the last pass.
class ImageDataCheck {
public:
    explicit ImageDataCheck(const PngHeader& header) : header_(header)
    {
        bits_per_pixel_ = Channels(header.colour_type) * header.bit_depth;
        if (inflateInit(&stream_) != Z_OK)
            throw std::bad_alloc();
        NextPass(0);
    }
    ~ImageDataCheck() { inflateEnd(&stream_); }
    ImageDataCheck(const ImageDataCheck&) = delete;
    ImageDataCheck& operator=(const ImageDataCheck&) = delete;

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
                Fail("fichier PNG endommagé (données compressées invalides)");
            Walk(std::span(buffer_.data(), buffer_.size() - stream_.avail_out));
            ended_ = result == Z_STREAM_END;
        }
    }

private:
    int Passes() const noexcept { return header_.interlaced ? 7 : 1; }

    // Sets up the first pass from `pass` on that holds any pixel.
    void NextPass(int pass) noexcept
    {
        static constexpr std::array<std::uint64_t, 7> kX0{0, 4, 0, 2, 0, 1, 0},
            kY0{0, 0, 4, 0, 2, 0, 1}, kDx{8, 8, 4, 4, 2, 2, 1}, kDy{8, 8, 8, 4, 4, 2, 2};
        for (pass_ = pass; pass_ < Passes(); ++pass_) {
            std::uint64_t width = header_.width, height = header_.height;
            if (header_.interlaced) {
                const auto p = static_cast<std::size_t>(pass_);
                width = width > kX0[p] ? (width - kX0[p] + kDx[p] - 1) / kDx[p] : 0;
                height = height > kY0[p] ? (height - kY0[p] + kDy[p] - 1) / kDy[p] : 0;
            }
            if (width > 0 && height > 0) {
                row_bytes_ = 1 + (width * static_cast<std::uint64_t>(bits_per_pixel_) + 7) / 8;
                rows_left_ = height;
                row_position_ = 0;
                return;
            }
        }
    }

    void Walk(std::span<const std::uint8_t> data)
    {
        std::size_t i = 0;
        while (i < data.size() && !Complete()) {
            if (row_position_ == 0 && data[i] > 4)
                Fail("fichier PNG endommagé (filtre de ligne invalide)");
            const std::uint64_t step = std::min<std::uint64_t>(row_bytes_ - row_position_,
                                                               data.size() - i);
            i += static_cast<std::size_t>(step);
            row_position_ += step;
            if (row_position_ == row_bytes_) {
                row_position_ = 0;
                if (--rows_left_ == 0)
                    NextPass(pass_ + 1);
            }
        }
    }

    PngHeader header_;
    int bits_per_pixel_ = 0;
    z_stream stream_{};
    std::array<std::uint8_t, 16384> buffer_{};
    int pass_ = 0;
    std::uint64_t row_bytes_ = 0;
    std::uint64_t rows_left_ = 0;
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
        const std::uint32_t gamma = Big32(data.data());
        if (gamma >= 16 && gamma <= 625000000)
            structure.gamma = static_cast<std::int32_t>(gamma);
    } else if (IsType(type, "sRGB") && data.size() == 1) {
        structure.gamma = 45455;
        structure.srgb = true;
    } else if (IsType(type, "sBIT")) {
        const bool palette = header.colour_type == PngColourType::kPalette;
        const std::size_t channels =
            palette ? 3 : static_cast<std::size_t>(Channels(header.colour_type));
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
        Fail(bytes.size() < kSignature.size() && !bytes.empty() && bytes[0] == 0x89
                 ? "fichier PNG tronqué"
                 : "ce n'est pas un fichier PNG");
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
        throw EPngFormatError("image trop grande (" + std::to_string(width) + " × " +
                              std::to_string(height) + ")");
    const int type = static_cast<int>(structure.header.colour_type);
    const bool alpha = HasAlpha(structure);
    const bool packed = structure.header.colour_type == PngColourType::kPalette ||
                        ((type & 2) == 0 && !alpha);
    const double bits = packed ? 1 : 8.0 * ((type & 2) != 0 ? 3 : 1) + (alpha ? 8 : 0);
    if (static_cast<double>(file_size) * kMaxDeflateRatio <
        static_cast<double>(width) * static_cast<double>(height) * bits / 8)
        FailTruncated();
}

}  // namespace

bool HasAlpha(const PngStructure& structure) noexcept
{
    return (static_cast<int>(structure.header.colour_type) & 4) != 0 ||
           !structure.transparency.empty();
}

bool HasPngSignature(std::span<const std::uint8_t> bytes) noexcept
{
    return bytes.size() >= kSignature.size() &&
           std::memcmp(bytes.data(), kSignature.data(), kSignature.size()) == 0;
}

std::vector<std::uint8_t> WithoutColourSpace(std::span<const std::uint8_t> bytes)
{
    std::vector<std::uint8_t> kept(bytes.begin(), bytes.begin() + 8);
    kept.reserve(bytes.size());
    for (std::size_t offset = 8; offset + 12 <= bytes.size();) {
        const std::size_t length = Big32(bytes.data() + offset);
        const std::size_t end = std::min(bytes.size(), offset + 12 + length);
        const std::uint8_t* type = bytes.data() + offset + 4;
        if (!IsType(type, "gAMA") && !IsType(type, "sRGB") && !IsType(type, "iCCP") &&
            !IsType(type, "cHRM"))
            kept.insert(kept.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                        bytes.begin() + static_cast<std::ptrdiff_t>(end));
        offset = end;
    }
    return kept;
}

PngStructure ReadPngStructure(std::span<const std::uint8_t> bytes)
{
    CheckPngSignature(bytes);
    PngStructure structure;
    std::unique_ptr<ImageDataCheck> image_data;
    std::size_t offset = kSignature.size();
    for (bool first = true;; first = false) {
        if (bytes.size() - offset < 8)
            FailTruncated();
        const std::uint32_t length = Big32(bytes.data() + offset);
        const std::uint8_t* type = bytes.data() + offset + 4;
        if (length > 0x7FFFFFFF)
            Fail("fichier PNG endommagé");
        if (first && !IsType(type, "IHDR"))
            Fail("fichier PNG endommagé (en-tête invalide)");
        const bool is_data = IsType(type, "IDAT");
        if (image_data && !is_data)
            FailTruncated();  // the image data stops before its last row
        if (bytes.size() - offset - 8 < std::uint64_t{length} + 4)
            FailTruncated();
        const std::span<const std::uint8_t> data(type + 4, length);
        if (is_data) {
            if (structure.header.colour_type == PngColourType::kPalette &&
                structure.palette.empty())
                Fail("fichier PNG endommagé");
            if (!image_data) {
                CheckPictureSize(structure, bytes.size());
                image_data = std::make_unique<ImageDataCheck>(structure.header);
            }
            image_data->Feed(data);
        }
        const auto crc = static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0), type, length + 4));
        const bool crc_right = crc == Big32(type + 4 + length);
        const bool ancillary = (type[0] & 0x20) != 0;
        if (!crc_right && !ancillary)
            Fail("fichier PNG endommagé (somme de contrôle fausse)");
        if (first) {
            structure.header = ReadHeader(data);
        } else if (IsType(type, "IHDR")) {
            Fail("fichier PNG endommagé (en-tête invalide)");
        } else if (IsType(type, "IEND")) {
            Fail("fichier PNG endommagé (pas de données d'image)");
        } else if (IsType(type, "PLTE")) {
            if (length == 0 || length % 3 != 0 || length > 256 * 3)
                Fail("fichier PNG endommagé");
            structure.palette.resize(length / 3);
            std::memcpy(structure.palette.data(), data.data(), length);
        } else if (is_data) {
            if (image_data->Complete())
                return structure;  // what follows the image is not needed to show it
        } else if (!ancillary) {
            Fail("fichier PNG endommagé");  // a chunk that a reader must understand, unknown
        } else if (crc_right) {
            ReadAncillary(type, data, structure);  // a damaged optional chunk is left out
        }
        offset += 12 + std::size_t{length};
    }
}

}  // namespace velmora
