// SPDX-License-Identifier: MIT
#include "faces/window/windowmodel.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/barcode/bilevel.h"
#include "engine/barcode/drawing.h"
#include "engine/barcode/numberentry.h"
#include "engine/codec/bmpencoder.h"
#include "engine/codec/pictureoptions.h"
#include "engine/codec/pngencoder.h"
#include "engine/codec/svgencoder.h"
#include "engine/reading/readcodes.h"
#include "faces/window/texts.h"
#include "system/filesaver.h"
#include "system/input.h"

namespace velmora::window {
namespace {

constexpr std::size_t kBmpFileHeaderSize = 14;  // the part of a BMP file that a DIB leaves out

// JPEG files end in ".jpeg" as often as in the table's ".jpg".
constexpr std::string_view kJpegLongExtension = "*.jpeg";

PictureRead ReadFailure(std::string_view source, std::string_view reason)
{
    PictureRead read;
    read.error = DisplayText(std::string(source) + " : " + std::string(reason));
    return read;
}

}  // namespace

// Encodes a whole BMP file, then drops its first 14 bytes, so the result starts at the info
// header. BmpFileOfPackedDib does the reverse.
Bytes PackedDib(const Bitmap& picture)
{
    Bytes bytes = EncodeBmp(picture);
    bytes.erase(bytes.begin(), bytes.begin() + kBmpFileHeaderSize);
    return bytes;
}

// Puts a file header before a DIB. The work is in finding the pixel offset, which a DIB does not
// store: 14 bytes, plus the DIB's header, plus its masks and colour table. Nothing is rejected
// here; malformed bytes are passed on as they are.
Bytes BmpFileOfPackedDib(std::span<const std::uint8_t> dib)
{
    // Reads a little-endian number. Bytes past the end count as zero, so a short or empty DIB is
    // never read out of bounds.
    const auto field = [&dib](std::size_t at, std::size_t size) -> std::uint64_t {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size && at + i < dib.size(); ++i)
            value |= std::uint64_t{dib[at + i]} << (8 * i);
        return value;
    };
    constexpr std::size_t kCoreHeaderSize = 12;
    constexpr std::size_t kInfoHeaderSize = 40;
    constexpr std::uint64_t kWithMasks = 3;  // BI_BITFIELDS
    const std::uint64_t header = field(0, 4);
    std::uint64_t table = 0;
    if (header == kCoreHeaderSize) {
        // Core headers have 3-byte colours: 8 bits a pixel gives 256 * 3 = 768 bytes. Above 8 bits
        // there is no table, and the test also keeps the shift small.
        const std::uint64_t bits = field(10, 2);
        table = bits <= 8 ? (std::uint64_t{1} << bits) * 3 : 0;
    } else if (header >= kInfoHeaderSize) {
        const std::uint64_t bits = field(14, 2);
        // A stored count of zero means the full table for the depth. With 1 bit a pixel that is 2
        // colours of 4 bytes, so the offset is 14 + 40 + 8 = 62; with 24 bits it is 54.
        const std::uint64_t colours = field(32, 4);
        table = (colours != 0 ? colours : bits <= 8 ? std::uint64_t{1} << bits : 0) * 4;
        // Only the 40-byte header is followed by its three masks; longer headers hold them inside,
        // so adding 12 there would shift the pixels.
        if (header == kInfoHeaderSize && field(16, 4) == kWithMasks) table += 3 * 4;
    }
    // The offset of a file header is 32 bits; one past the bytes makes the reader say it is cut.
    const std::uint64_t offset =
        std::min<std::uint64_t>(kBmpFileHeaderSize + header + table, 0xFFFFFFFFu);
    const std::uint64_t size = std::min<std::uint64_t>(kBmpFileHeaderSize + dib.size(), 0xFFFFFFFFu);
    // Two letters and three 4-byte little-endian fields (file size, reserved zero, pixel offset)
    // make up the 14 bytes counted in the offset.
    Bytes file{'B', 'M'};
    for (const std::uint64_t value : {size, std::uint64_t{0}, offset})
        for (int i = 0; i < 4; ++i)
            file.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    file.insert(file.end(), dib.begin(), dib.end());
    return file;
}

std::vector<PictureFormat> SaveFormats()
{
    std::vector<PictureFormat> formats;
    for (const PictureFileFormat& row : kPictureFormats)
        if (row.Writes())
            formats.push_back(row.format);
    return formats;
}

// A format that is read but not written falls back to the table's first row, which must therefore
// be one that writes.
PictureFormat SaveFormatOf(std::string_view file_name) noexcept
{
    const PictureFormat named = FormatOfFileName(file_name);
    return FormatInfo(named).Writes() ? named : kPictureFormats.front().format;
}

std::vector<SaveFileType> SaveFileTypes()
{
    std::vector<SaveFileType> types;
    for (const PictureFormat format : SaveFormats()) {
        const PictureFileFormat& info = FormatInfo(format);
        // The table's extension starts with a dot: ".bmp" gives the pattern "*.bmp" and the suffix
        // "bmp".
        types.push_back({info.name, "*" + std::string(info.extension), info.extension.substr(1)});
    }
    return types;
}

std::string_view SaveDefaultSuffix() noexcept
{
    return kPictureFormats.front().extension.substr(1);
}

std::vector<std::string> OpenFilePatterns()
{
    std::vector<std::string> patterns;
    for (const PictureFileFormat& row : kPictureFormats) {
        if (!row.Reads())
            continue;
        patterns.push_back("*" + std::string(row.extension));
        if (row.format == PictureFormat::kJpeg)
            patterns.emplace_back(kJpegLongExtension);
    }
    return patterns;
}

PictureRead ReadPicture(std::span<const std::uint8_t> bytes, std::string_view source)
{
    try {
        // Only the first code found fills the boxes, even when the picture shows several.
        const FoundCode first = ReadCodesFromBytes(bytes).codes.front();
        PictureRead read;
        for (std::size_t i = 0; i < read.box_texts.size(); ++i)
            read.box_texts[i] = std::to_string(first.numbers[i]);
        return read;
    } catch (...) {
        return ReadFailure(source, ErrorBoxText(std::current_exception()));
    }
}

PictureRead ReadPictureFile(const std::string& path)
{
    std::string bytes;
    std::string error;
    try {
        // Reading can fail in two ways, a false return with its text in error or an exception;
        // both become a PictureRead naming the path.
        if (!ReadWholeFile(path, kMaxPictureFileBytes, bytes, error))
            return ReadFailure(path, error);
    } catch (...) {
        return ReadFailure(path, ErrorBoxText(std::current_exception()));
    }
    return ReadPicture({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, path);
}

std::optional<std::string> WindowModel::Draw(std::string_view left, std::string_view middle,
                                             std::string_view right)
{
    try {
        // The old working bitmap is released before the new one is made, so the two never take up
        // memory together.
        working_.reset();
        working_ = std::make_unique<Bitmap>(NewPicture());
        Canvas canvas(*working_);
        DrawFrame(canvas);
        DrawChevronBand(canvas);
        // Parsing comes after the frame and band, so a bad number leaves those two in working_
        // while picture_ keeps the last good drawing.
        const std::array<std::int32_t, 3> numbers = ParseBoxNumbers(left, middle, right);
        DrawBars(canvas, CodeNumbers(numbers[0], numbers[1], numbers[2]));
        // The copy and the three texts are built in locals before any member changes. If one of
        // them throws, the picture, title, description and numbers still belong to the same
        // earlier drawing.
        Bitmap picture = *working_;
        std::string title = PictureTitle(numbers);
        std::string description = PictureDescription(numbers);
        std::string text = velmora::NumbersText(numbers);
        picture_ = std::move(picture);
        title_ = std::move(title);
        description_ = std::move(description);
        numbers_text_ = std::move(text);
        return std::nullopt;
    } catch (...) {
        return ErrorBoxText(std::current_exception());
    }
}

void WindowModel::Save(const std::string& file_name) const
{
    // Encoding finishes before SaveBytes is called, so a failure there never reaches the file.
    // Exceptions go to the caller, unlike in Draw.
    SaveBytes(file_name, EncodePicture(Bitmap(picture_), SaveFormatOf(file_name), {.title = title_}));
}

std::optional<ClipboardCopy> WindowModel::Copy() const
{
    if (picture_.Width() == 0)
        return std::nullopt;
    const PictureOptions options{.title = title_};
    const Bilevel bits(picture_);  // made once for both encoders
    // The title goes into the PNG and SVG only; the DIB is encoded from the picture without
    // options.
    return ClipboardCopy{EncodePng(bits, options), EncodeSvg(bits, options), PackedDib(picture_)};
}

}  // namespace velmora::window
