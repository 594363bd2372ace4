// SPDX-License-Identifier: MIT
#include "export/pngdecoder.h"

#include <png.h>

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "export/pngstructure.h"

namespace velmora {
namespace {

// libpng's English reasons, by a word they hold, and what the user reads instead.
struct Reason {
    std::string_view contains;
    std::string_view french;
};

// Fail takes the first entry found in the message, so order matters: "IHDR: CRC error" gets the
// checksum text because "CRC error" stands before "IHDR".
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
    // The message is still owned by the image. The exception takes its own copy of the French
    // text, so it outlives the image that ImageGuard frees while the stack unwinds.
    const std::string_view message = image.message;
    for (const Reason& reason : kReasons)
        if (message.find(reason.contains) != std::string_view::npos)
            throw EPngFormatError(std::string(reason.french));
    // A reason the table lacks still gives a French message, only without the detail.
    throw EPngFormatError("fichier PNG endommagé");
}

// Frees libpng's state whatever happens.
class ImageGuard {
public:
    explicit ImageGuard(png_image& image) noexcept : image_(image) {}
    ~ImageGuard() { png_image_free(&image_); }
    ImageGuard(const ImageGuard&) = delete;
    ImageGuard& operator=(const ImageGuard&) = delete;

private:
    png_image& image_;
};

}  // namespace

Bitmap DecodePng(std::span<const std::uint8_t> bytes)
{
    CheckPngSignature(bytes);
    png_image image;
    // Zeroing leaves the opaque pointer null, so the guard can call png_image_free even if reading
    // never gets going. libpng also refuses an image whose version is not set.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ImageGuard guard(image);
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        Fail(image);
    // The dimensions come from the file's header, so they are checked against the file's size
    // before a bitmap of that size is allocated. The format flags still describe the file here,
    // which is why the output format is set only afterwards.
    CheckPngPictureSize(image.width, image.height,
                        MinimumPngBitsPerPixel((image.format & PNG_FORMAT_FLAG_COLOR) != 0,
                                               (image.format & PNG_FORMAT_FLAG_ALPHA) != 0,
                                               (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0),
                        bytes.size());
    // Asks libpng to convert whatever the file holds to three bytes a pixel, blue first, without
    // alpha.
    image.format = PNG_FORMAT_BGR;
    Bitmap bitmap(static_cast<int>(image.width), static_cast<int>(image.height));
    // The bitmap stores its bottom row first: a negative stride tells libpng so. Pixels left
    // transparent keep the bitmap's white.
    const auto stride = -static_cast<png_int_32>(bitmap.RowSize());
    // The buffer argument must be the lowest address, here the bottom row. From the negative
    // stride libpng works out by itself where the top row goes.
    if (!png_image_finish_read(&image, nullptr, bitmap.Row(bitmap.Height() - 1), stride, nullptr))
        Fail(image);
    return bitmap;
}

}  // namespace velmora
