// SPDX-License-Identifier: MIT
#include "engine/codec/pictureformat.h"

#include <array>
#include <cstddef>
#include <stdexcept>
#include <utility>

#include "engine/barcode/drawing.h"
#include "engine/barcode/scaling.h"
#include "engine/codec/bmpdecoder.h"
#include "engine/codec/bmpencoder.h"
#include "engine/codec/pdfencoder.h"
#include "engine/codec/pngdecoder.h"
#include "engine/codec/pngencoder.h"
#include "engine/codec/svgencoder.h"

namespace velmora {
namespace {

Bytes EncodeScaledBmp(Bitmap&& picture, const PictureOptions& options)
{
    CheckPictureOptions(options);
    if (options.scale == 1)
        return EncodeBmp(std::move(picture), options.dpi);
    return EncodeBmp(ScaleUp(picture, options.scale), options.dpi);
}

bool IsBmp(std::span<const std::uint8_t> bytes) noexcept
{
    return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
}

constexpr std::array<PictureFileFormat, 4> kFormats{{
    {PictureFormat::kBmp, "bmp", "BMP", ".bmp", "image/bmp", "24 bits par pixel, sans compression",
     EncodeScaledBmp, nullptr, IsBmp, DecodeBmp},
    {PictureFormat::kPng, "png", "PNG", ".png", "image/png", "1 bit par pixel, compressé", nullptr,
     EncodePng, HasPngSignature, DecodePng},
    {PictureFormat::kSvg, "svg", "SVG", ".svg", "image/svg+xml", "rectangles, pour un document",
     nullptr, EncodeSvg, nullptr, nullptr},
    {PictureFormat::kPdf, "pdf", "PDF", ".pdf", "application/pdf",
     "une page de la taille de l'image", nullptr, EncodePdf, nullptr, nullptr},
}};

// Every format has its row, at the place of its value, and a way to be written or read.
static_assert([] {
    for (std::size_t i = 0; i < kFormats.size(); ++i)
        if (static_cast<std::size_t>(kFormats[i].format) != i ||
            (!kFormats[i].Writes() && !kFormats[i].Reads()) ||
            (kFormats[i].decode != nullptr) != (kFormats[i].recognise != nullptr))
            return false;
    return true;
}());

bool SameLetters(std::string_view text, std::string_view lowercase) noexcept
{
    if (text.size() != lowercase.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a')
                                                        : text[i];
        if (c != lowercase[i])
            return false;
    }
    return true;
}

// The row of a format that writes; std::invalid_argument for one that is only read.
const PictureFileFormat& Writer(PictureFormat format)
{
    const PictureFileFormat& row = kFormats[static_cast<std::size_t>(format)];
    if (!row.Writes())
        throw std::invalid_argument("format en lecture seule");
    return row;
}

// "ni un fichier BMP ni un fichier PNG": the formats read.
std::string FormatsRead()
{
    std::string list;
    for (const PictureFileFormat& row : kFormats) {
        if (!row.Reads())
            continue;
        if (!list.empty())
            list += ' ';
        list += Describe(Reason::kNeitherFile, {row.title});
    }
    return list;
}

}  // namespace

std::span<const PictureFileFormat> PictureFormats() noexcept
{
    return kFormats;
}

const PictureFileFormat& FormatInfo(PictureFormat format) noexcept
{
    return kFormats[static_cast<std::size_t>(format)];
}

std::string_view FormatName(PictureFormat format) noexcept
{
    return FormatInfo(format).name;
}

std::string_view FormatExtension(PictureFormat format) noexcept
{
    return FormatInfo(format).extension;
}

std::optional<PictureFormat> ParsePictureFormat(std::string_view name) noexcept
{
    for (const PictureFileFormat& row : kFormats)
        if (SameLetters(name, row.name))
            return row.format;
    return std::nullopt;
}

PictureFormat FormatOfFileName(std::string_view file_name) noexcept
{
    const std::size_t dot = file_name.rfind('.');
    const std::size_t separator = file_name.find_last_of("/\\");
    if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator))
        return kFormats.front().format;
    return ParsePictureFormat(file_name.substr(dot + 1)).value_or(kFormats.front().format);
}

Bytes EncodePicture(Bitmap&& picture, PictureFormat format, const PictureOptions& options)
{
    const PictureFileFormat& row = Writer(format);
    if (row.encode_colour != nullptr)
        return row.encode_colour(std::move(picture), options);
    CheckPictureOptions(options);
    // One bit a pixel is enough: the picture's memory goes back before the encoder runs.
    const Bilevel bilevel(picture);
    picture = Bitmap();
    return row.encode_bilevel(bilevel, options);
}

Bytes EncodePicture(const BarPattern& pattern, PictureFormat format, const PictureOptions& options)
{
    const PictureFileFormat& row = Writer(format);
    if (row.encode_colour != nullptr)
        return row.encode_colour(DrawPicture(pattern), options);
    return row.encode_bilevel(DrawBilevelPicture(pattern), options);
}

Bitmap DecodePicture(std::span<const std::uint8_t> bytes)
{
    for (const PictureFileFormat& row : kFormats)
        if (row.Reads() && row.recognise(bytes))
            return row.decode(bytes);
    throw UnknownPictureFormat(Describe(Reason::kUnknownPictureFile, {FormatsRead()}));
}

}  // namespace velmora
