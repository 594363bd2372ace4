// SPDX-License-Identifier: MIT
#include "engine/codec/pictureformat.h"

#include <array>
#include <utility>

#include "engine/barcode/drawing.h"
#include "engine/barcode/scaling.h"
#include "engine/barcode/bilevel.h"
#include "engine/codec/bmpencoder.h"
#include "engine/codec/pdfencoder.h"
#include "engine/codec/pngencoder.h"
#include "engine/codec/svgencoder.h"

namespace velmora {
namespace {

constexpr std::array<std::pair<PictureFormat, std::string_view>, 4> kNames{{
    {PictureFormat::kBmp, "bmp"},
    {PictureFormat::kPng, "png"},
    {PictureFormat::kSvg, "svg"},
    {PictureFormat::kPdf, "pdf"},
}};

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

// PNG, SVG or PDF.
std::vector<std::uint8_t> EncodeBilevel(const Bilevel& bilevel, PictureFormat format,
                                        const PictureOptions& options)
{
    switch (format) {
    case PictureFormat::kPng:
        return EncodePng(bilevel, options);
    case PictureFormat::kSvg:
        return EncodeSvg(bilevel, options);
    default:
        return EncodePdf(bilevel, options);
    }
}

}  // namespace

std::optional<PictureFormat> ParsePictureFormat(std::string_view name) noexcept
{
    for (const auto& [format, format_name] : kNames)
        if (SameLetters(name, format_name))
            return format;
    return std::nullopt;
}

PictureFormat FormatOfFileName(std::string_view file_name) noexcept
{
    const std::size_t dot = file_name.rfind('.');
    const std::size_t separator = file_name.find_last_of("/\\");
    if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator))
        return PictureFormat::kBmp;
    return ParsePictureFormat(file_name.substr(dot + 1)).value_or(PictureFormat::kBmp);
}

std::string_view FormatName(PictureFormat format) noexcept
{
    return kNames[static_cast<std::size_t>(format)].second;
}

std::string_view FormatExtension(PictureFormat format) noexcept
{
    static constexpr std::array<std::string_view, 4> kExtensions{".bmp", ".png", ".svg", ".pdf"};
    return kExtensions[static_cast<std::size_t>(format)];
}

std::vector<std::uint8_t> EncodePicture(Bitmap&& picture, PictureFormat format,
                                        const PictureOptions& options)
{
    CheckPictureOptions(options);
    if (format == PictureFormat::kBmp) {
        if (options.scale == 1)
            return EncodeBmp(std::move(picture), options.dpi);
        return EncodeBmp(ScaleUp(picture, options.scale), options.dpi);
    }
    // The other formats need one bit a pixel: the picture's memory goes back before they encode.
    const Bilevel bilevel(picture);
    picture = Bitmap();
    return EncodeBilevel(bilevel, format, options);
}

std::vector<std::uint8_t> EncodePicture(const BarPattern& pattern, PictureFormat format,
                                        const PictureOptions& options)
{
    if (format == PictureFormat::kBmp)
        return EncodePicture(DrawPicture(pattern), format, options);
    return EncodeBilevel(DrawBilevelPicture(pattern), format, options);
}

}  // namespace velmora
