// SPDX-License-Identifier: MIT
// The picture file formats, in one table, and the entry points that encode a picture into any of
// them and decode any of them.
//
// Each row says how the format is named (the name --format takes, the name texts use, the
// extension, the MIME type), a few French words on what it holds, and its encoder and decoder,
// either of which may be missing (a format only written, or only read). The first row, BMP, is the
// default. Adding a format is adding a row, and its value to PictureFormat.
//
// A format is named by its lowercase name ("png"), its name in any case, or the extension of a
// file name (".PNG" as well as ".png"); a name with no known extension stands for the default.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/barcode/bilevel.h"
#include "engine/barcode/failure.h"
#include "engine/barcode/numberentry.h"
#include "engine/barcode/raster.h"
#include "engine/codec/bmpdecoder.h"
#include "engine/codec/bmpencoder.h"
#include "engine/codec/jpegdecoder.h"
#include "engine/codec/pdfencoder.h"
#include "engine/codec/pictureoptions.h"
#include "engine/codec/pngdecoder.h"
#include "engine/codec/pngencoder.h"
#include "engine/codec/svgencoder.h"

namespace velmora {

enum class PictureFormat { kBmp, kPng, kSvg, kPdf, kJpeg };

using Bytes = std::vector<std::uint8_t>;

struct PictureFileFormat {
    PictureFormat format;
    std::string_view name;         // "png", lowercase
    std::string_view title;        // "PNG", as texts name it
    std::string_view extension;    // ".png"
    std::string_view mime_type;    // "image/png"
    std::string_view description;  // what the file holds, in French ("1 bit par pixel, compressé")
    // The encoder, from the 24-bit picture or from the picture at one bit a pixel (the formats that
    // need no more); both null for a format that is only read.
    Bytes (*encode_colour)(Bitmap&& picture, const PictureOptions& options);
    Bytes (*encode_bilevel)(const Bilevel& picture, const PictureOptions& options);
    // The decoder: whether bytes begin as the format's files do, and the picture they hold; null
    // for a format that is only written.
    bool (*recognise)(std::span<const std::uint8_t> bytes) noexcept;
    Bitmap (*decode)(std::span<const std::uint8_t> bytes);

    bool Writes() const noexcept { return encode_colour != nullptr || encode_bilevel != nullptr; }
    bool Reads() const noexcept { return decode != nullptr; }
};

// Every format, the default first.
inline constexpr std::array<PictureFileFormat, 5> kPictureFormats{{
    {PictureFormat::kBmp, "bmp", "BMP", ".bmp", "image/bmp", "24 bits par pixel, sans compression",
     EncodeBmp, nullptr, HasBmpSignature, DecodeBmp},
    {PictureFormat::kPng, "png", "PNG", ".png", "image/png", "1 bit par pixel, compressé", nullptr,
     EncodePng, HasPngSignature, DecodePng},
    {PictureFormat::kSvg, "svg", "SVG", ".svg", "image/svg+xml", "rectangles, pour un document",
     nullptr, EncodeSvg, nullptr, nullptr},
    {PictureFormat::kPdf, "pdf", "PDF", ".pdf", "application/pdf",
     "une page de la taille de l'image", nullptr, EncodePdf, nullptr, nullptr},
    {PictureFormat::kJpeg, "jpg", "JPEG", ".jpg", "image/jpeg", "photos, lu seulement", nullptr,
     nullptr, HasJpegSignature, DecodeJpeg},
}};

// Every format has its row, at the place of its value. (That each one writes or reads, and a
// decoder comes with its recogniser, is checked by the tests: the functions' addresses are no
// constants to compilers that keep null-pointer checks, as under the sanitizers.)
static_assert([] {
    for (std::size_t i = 0; i < kPictureFormats.size(); ++i)
        if (static_cast<std::size_t>(kPictureFormats[i].format) != i)
            return false;
    return true;
}());
const PictureFileFormat& FormatInfo(PictureFormat format) noexcept;
// FormatInfo(format).name, .extension: "png", ".png".
std::string_view FormatName(PictureFormat format) noexcept;
std::string_view FormatExtension(PictureFormat format) noexcept;

// The format of a name such as "png" or "PNG"; nothing for an unknown name.
std::optional<PictureFormat> ParsePictureFormat(std::string_view name) noexcept;

// The format that a file name's extension asks for, the default when it asks for none that is
// known or one that is only read.
PictureFormat FormatOfFileName(std::string_view file_name) noexcept;

// The file image of the picture in a format that writes (std::invalid_argument for another), at the
// options' scale and resolution. With the default options the BMP is exactly EncodeBmp(picture).
Bytes EncodePicture(Bitmap&& picture, PictureFormat format, const PictureOptions& options = {});

// The file image of a pattern's picture: EncodePicture(DrawPicture(pattern), format, options),
// with the picture drawn at one bit a pixel for the formats that need no more.
Bytes EncodePicture(const BarPattern& pattern, PictureFormat format,
                    const PictureOptions& options = {});

// Bytes in none of the formats read: "ce n'est ni un fichier BMP ni un fichier PNG ni...".
class UnknownPictureFormat : public Exception {
public:
    using Exception::Exception;
};

// The picture in a file of any format read, told by how its bytes begin; the decoder's own
// failures pass through.
Bitmap DecodePicture(std::span<const std::uint8_t> bytes);

}  // namespace velmora
