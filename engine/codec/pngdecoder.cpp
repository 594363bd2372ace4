// SPDX-License-Identifier: MIT
#include "engine/codec/pngdecoder.h"

#include <png.h>

#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/codec/pngcolours.h"
#include "engine/codec/pngstructure.h"

namespace velmora {
namespace {

// libpng's English reasons, by a word they hold, and what the user reads instead.
struct Reason {
    std::string_view contains;
    std::string_view french;
};

constexpr std::array<Reason, 12> kReasons{{
    {"Not a PNG file", "ce n'est pas un fichier PNG"},
    {"CRC error", "fichier PNG endommagé (somme de contrôle fausse)"},
    {"read beyond end of data", "fichier PNG tronqué"},
    {"Not enough image data", "fichier PNG tronqué"},
    {"IDAT: incorrect", "fichier PNG endommagé (données compressées invalides)"},
    {"IDAT: invalid", "fichier PNG endommagé (données compressées invalides)"},
    {"IDAT: too far back", "fichier PNG endommagé (données compressées invalides)"},
    {"filter", "fichier PNG endommagé (filtre de ligne invalide)"},
    {"IHDR", "fichier PNG endommagé (en-tête invalide)"},
    {"Missing IHDR", "fichier PNG endommagé (en-tête invalide)"},
    {"Image width", "fichier PNG endommagé (en-tête invalide)"},
    {"IEND: out of place", "fichier PNG endommagé (pas de données d'image)"},
}};

[[noreturn]] void Fail(const png_image& image)
{
    const std::string_view message = image.message;
    for (const Reason& reason : kReasons)
        if (message.find(reason.contains) != std::string_view::npos)
            throw EPngFormatError(std::string(reason.french));
    throw EPngFormatError("fichier PNG endommagé");
}

// Clears libpng's state for a new reading, and frees it whatever happens.
class ImageGuard {
public:
    explicit ImageGuard(png_image& image) noexcept : image_(image)
    {
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
    }
    ~ImageGuard() { png_image_free(&image_); }
    ImageGuard(const ImageGuard&) = delete;
    ImageGuard& operator=(const ImageGuard&) = delete;

private:
    png_image& image_;
};

// libpng's simplified reader gets two kinds of file wrong: it misplaces the rows of interlaced
// 16-bit pictures without alpha, and composes partly transparent palette colours past the end of
// its own tables. For those it is asked for the samples alone, from the file without its
// colour-space chunks (16-bit linear samples are then the stored ones, and so are 8-bit sRGB
// colours with their alpha), and PngColourRule composes them as libpng does all other files.
bool ReadsWrong(const PngStructure& structure) noexcept
{
    const PngHeader& header = structure.header;
    const bool alpha = HasAlpha(structure);
    return (header.bit_depth == 16 && !alpha && header.interlaced) ||
           (header.colour_type == PngColourType::kPalette && alpha);
}

Bitmap DecodeSamples(std::span<const std::uint8_t> bytes, const PngStructure& structure)
{
    const bool sixteen_bits = structure.header.bit_depth == 16;
    const std::vector<std::uint8_t> file = WithoutColourSpace(bytes);
    png_image image;
    ImageGuard guard(image);
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        Fail(image);
    image.format = sixteen_bits ? PNG_FORMAT_LINEAR_RGB : PNG_FORMAT_RGBA;
    const std::size_t channels = sixteen_bits ? 3 : 4;
    std::vector<std::uint16_t> wide(sixteen_bits ? PNG_IMAGE_SIZE(image) / 2 : 0);
    std::vector<std::uint8_t> narrow(sixteen_bits ? 0 : PNG_IMAGE_SIZE(image));
    void* buffer = sixteen_bits ? static_cast<void*>(wide.data()) : narrow.data();
    if (!png_image_finish_read(&image, nullptr, buffer, 0, nullptr))
        Fail(image);
    const PngColourRule rule(structure);
    const auto sample = [&](std::size_t index) -> std::uint32_t {
        return sixteen_bits ? wide[index] : narrow[index];
    };
    const std::uint32_t opaque = sixteen_bits ? 65535 : 255;
    Bitmap bitmap(static_cast<int>(image.width), static_cast<int>(image.height));
    for (std::size_t y = 0; y < image.height; ++y) {
        std::uint8_t* row = bitmap.Row(static_cast<int>(y));
        for (std::size_t x = 0; x < image.width; ++x) {
            const std::size_t at = (y * image.width + x) * channels;
            const std::uint32_t alpha = sixteen_bits ? opaque : sample(at + 3);
            for (std::size_t c = 0; c < 3; ++c)
                row[3 * x + c] = rule.Channel(sample(at + 2 - c), alpha);
        }
    }
    return bitmap;
}

}  // namespace

Bitmap DecodePng(std::span<const std::uint8_t> bytes)
{
    // The file is checked whole first, as on every platform, so that a damaged file gets the same
    // reason everywhere, and libpng never meets chunks that would have it allocate far more memory
    // than the file could fill.
    const PngStructure structure = ReadPngStructure(bytes);
    if (ReadsWrong(structure))
        return DecodeSamples(bytes, structure);
    png_image image;
    ImageGuard guard(image);
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        Fail(image);
    image.format = PNG_FORMAT_BGR;
    Bitmap bitmap(static_cast<int>(image.width), static_cast<int>(image.height));
    // The bitmap stores its bottom row first: a negative stride tells libpng so. Pixels left
    // transparent keep the bitmap's white.
    const auto stride = -static_cast<png_int_32>(bitmap.RowSize());
    if (!png_image_finish_read(&image, nullptr, bitmap.Row(bitmap.Height() - 1), stride, nullptr))
        Fail(image);
    return bitmap;
}

}  // namespace velmora
