// SPDX-License-Identifier: MIT
#include "engine/codec/pictureformat.h"

#include <array>
#include <cstddef>
#include <stdexcept>
#include <utility>

#include "engine/barcode/drawing.h"

namespace velmora {
namespace {

// Folds only A to Z, without the locale, and only in the first argument: the second must already
// be lowercase or nothing containing its capitals can match.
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
    // Indexing by the enum value works because the header's static_assert keeps each row at the
    // place of its value.
    const PictureFileFormat& row = kPictureFormats[static_cast<std::size_t>(format)];
    if (!row.Writes())
        throw std::invalid_argument("format en lecture seule");
    return row;
}

// "ni un fichier BMP ni un fichier PNG": the formats read.
std::string FormatsRead()
{
    std::string list;
    for (const PictureFileFormat& row : kPictureFormats) {
        if (!row.Reads())
            continue;
        // The separator goes before each item but the first, so the list has no space at either
        // end.
        if (!list.empty())
            list += ' ';
        list += Describe(Reason::kNeitherFile, {row.title});
    }
    return list;
}

}  // namespace

const PictureFileFormat& FormatInfo(PictureFormat format) noexcept
{
    // The value is not checked, so it must be one of the enumerators. The reference is to the
    // constant table and stays valid for the whole run.
    return kPictureFormats[static_cast<std::size_t>(format)];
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
    for (const PictureFileFormat& row : kPictureFormats)
        if (SameLetters(name, row.name))
            return row.format;
    return std::nullopt;
}

PictureFormat FormatOfFileName(std::string_view file_name) noexcept
{
    const std::size_t dot = file_name.rfind('.');
    const std::size_t separator = file_name.find_last_of("/\\");
    // A dot before the last separator belongs to a directory: "a.png/b" has its dot at 1 and its
    // slash at 5, so it gets the default format.
    if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator))
        return kPictureFormats.front().format;
    // A name ending in a dot leaves an empty string here, which matches no row and so gives the
    // default.
    const std::optional<PictureFormat> format = ParsePictureFormat(file_name.substr(dot + 1));
    // "photo.jpg" is recognised, but its row has no encoder, so the result is BMP; a caller can
    // pass this result to EncodePicture without meeting the read-only exception.
    return format && FormatInfo(*format).Writes() ? *format : kPictureFormats.front().format;
}

Bytes EncodePicture(Bitmap&& picture, PictureFormat format, const PictureOptions& options)
{
    // Looked up before the picture is touched, so a read-only format throws with the caller's
    // bitmap intact.
    const PictureFileFormat& row = Writer(format);
    if (row.encode_colour != nullptr)
        return row.encode_colour(std::move(picture), options);
    // Checked before the conversion, so that bad options throw while the caller still has its
    // picture.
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
    // Writer has made sure that one encoder exists, so with no colour encoder this pointer is not
    // null.
    return row.encode_bilevel(DrawBilevelPicture(pattern), options);
}

Bitmap DecodePicture(std::span<const std::uint8_t> bytes)
{
    // Reads() must come first: the rows that are only written have a null recogniser, which must
    // not be called.
    for (const PictureFileFormat& row : kPictureFormats)
        if (row.Reads() && row.recognise(bytes))
            return row.decode(bytes);
    throw UnknownPictureFormat(Describe(Reason::kUnknownPictureFile, {FormatsRead()}));
}

}  // namespace velmora
