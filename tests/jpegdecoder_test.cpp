// SPDX-License-Identifier: MIT
// Reading JPEG files, on every platform: the kinds image editors and cameras write decode to the
// same pixels on Linux and on Windows (the hashes below), close to the picture they were made
// from; damaged, truncated and hostile files are refused with a French reason before any pixel is
// decoded.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/barcode/raster.h"
#include "engine/codec/jpegdecoder.h"
#include "engine/codec/pictureformat.h"
#include "engine/codec/pngdecoder.h"
#include "tests/picture_oracle.h"

namespace velmora {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Data(const std::string& name)
{
    return test::ReadFileBytes(std::string(VELMORA_TESTDATA_DIR) + "/jpeg/" + name);
}

// FNV-1a over every pixel's blue, green and red, top row first.
std::uint64_t PixelHash(const Bitmap& picture)
{
    std::uint64_t hash = 14695981039346656037u;
    for (int y = 0; y < picture.Height(); ++y) {
        const std::uint8_t* row = picture.Row(y);
        for (int i = 0; i < 3 * picture.Width(); ++i) {
            hash ^= row[i];
            hash *= 1099511628211u;
        }
    }
    return hash;
}

int Luminance(Color c)
{
    return static_cast<int>(std::lround(0.299 * c.red + 0.587 * c.green + 0.114 * c.blue));
}

// The mean difference of each sample from the picture the files were made from (source.png), in
// grey levels; grey files against its luminance.
double MeanDifference(const Bitmap& decoded, const Bitmap& source, bool grey)
{
    double sum = 0;
    for (int y = 0; y < source.Height(); ++y)
        for (int x = 0; x < source.Width(); ++x) {
            const Color a = decoded.Pixel(x, y);
            const Color b = source.Pixel(x, y);
            if (grey)
                sum += std::abs(a.red - Luminance(b)) + std::abs(a.green - a.red) +
                       std::abs(a.blue - a.red);
            else
                sum += std::abs(a.red - b.red) + std::abs(a.green - b.green) +
                       std::abs(a.blue - b.blue);
        }
    return sum / (3.0 * source.Width() * source.Height());
}

// tests/data/jpeg: source.png (139 x 71, colour) written by ImageMagick as JPEG:
//   convert source.png -quality 85 -sampling-factor 2x2 baseline_colour_420.jpg
//   convert source.png -quality 92 -sampling-factor 1x1 baseline_colour_444.jpg
//   convert source.png -quality 80 -sampling-factor 2x1 -interlace JPEG progressive_colour.jpg
//   convert source.png -quality 90 -colorspace Gray baseline_grey.jpg
//   convert source.png -quality 75 -colorspace Gray -interlace JPEG progressive_grey.jpg
//   convert source.png -quality 90 -colorspace CMYK cmyk.jpg
struct Kind {
    const char* file;
    bool grey;
    double closeness;     // the largest mean difference from the source
    std::uint64_t hash;   // the pixels, the same on every system
};

TEST(DecodeJpeg, ReadsEveryKindToTheSamePixelsOnEverySystem)
{
    const Bitmap source = DecodePng(Data("source.png"));
    const Kind kinds[] = {
        {"baseline_colour_420.jpg", false, 4, 720131335062612369u},
        {"baseline_colour_444.jpg", false, 3, 5072083907228417310u},
        {"progressive_colour.jpg", false, 4, 16198330566359300450u},
        {"baseline_grey.jpg", true, 3, 6001430348882074297u},
        {"progressive_grey.jpg", true, 3, 987346057021882745u},
        {"cmyk.jpg", false, 4, 16952559623542024556u},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.file);
        const Bytes bytes = Data(kind.file);
        ASSERT_FALSE(bytes.empty());
        const Bitmap decoded = DecodePicture(bytes);
        ASSERT_EQ(decoded.Width(), source.Width());
        ASSERT_EQ(decoded.Height(), source.Height());
        EXPECT_LE(MeanDifference(decoded, source, kind.grey), kind.closeness);
        EXPECT_EQ(PixelHash(decoded), kind.hash);
    }
}

// The file with one change: `value` written over the bytes at `at`, or the bytes from `at` on cut.
Bytes Patched(Bytes bytes, std::size_t at, const Bytes& value)
{
    for (std::size_t i = 0; i < value.size(); ++i)
        bytes.at(at + i) = value[i];
    return bytes;
}

std::size_t Find(const Bytes& bytes, std::uint8_t marker)
{
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == marker)
            return i;
    ADD_FAILURE() << "no marker " << int{marker};
    return 0;
}

TEST(DecodeJpeg, RefusesDamagedAndHostileFilesWithTheReason)
{
    const Bytes good = Data("baseline_colour_420.jpg");
    ASSERT_FALSE(good.empty());
    const std::size_t frame = Find(good, 0xC0);  // FF C0, length, precision, height, width
    const std::size_t scan = Find(good, 0xDA);
    const std::size_t huffman = Find(good, 0xC4);  // FF C4, length, class and number, 16 counts
    const auto cut = [&good](std::size_t size) { return Bytes(good.begin(), good.begin() + static_cast<long>(size)); };
    Bytes no_scan = cut(scan);
    no_scan.insert(no_scan.end(), {0xFF, 0xD9});
    Bytes second_frame = cut(scan);
    second_frame.insert(second_frame.end(), good.begin() + static_cast<long>(frame),
                        good.begin() + static_cast<long>(scan));
    second_frame.insert(second_frame.end(), good.begin() + static_cast<long>(scan), good.end());
    const char* const truncated = "fichier JPEG tronqué";
    const char* const damaged = "fichier JPEG endommagé";
    const char* const kind =
        "JPEG non pris en charge (seuls les JPEG 8 bits séquentiels ou progressifs sont lus)";
    const struct {
        const char* name;
        Bytes bytes;
        std::string reason;
    } damages[] = {
        {"cut in the headers", cut(frame + 4), truncated},
        {"cut in the compressed data", cut((scan + good.size()) / 2), truncated},
        {"end marker missing", cut(good.size() - 2), truncated},
        {"a segment longer than the file", Patched(good, 4, {0xFF, 0xF0}), truncated},
        {"enormous dimensions in a tiny file", Patched(good, frame + 5, {0xFF, 0xFF, 0xFF, 0xFF}),
         "image trop grande (65535 × 65535)"},
        {"too few bytes for its dimensions", Patched(good, frame + 5, {0x13, 0x88, 0x1F, 0x40}),
         truncated},  // 8000 x 5000
        {"no width", Patched(good, frame + 7, {0, 0}), damaged},
        {"a second frame", second_frame, damaged},
        {"no scan", no_scan, "fichier JPEG endommagé (pas de données d'image)"},
        {"bytes where a marker belongs", Patched(good, frame, {0x00}), damaged},
        {"a Huffman table of more than 256 codes", Patched(good, huffman + 19, {0xFF, 0xFF}), damaged},
        {"a Huffman table of class 2", Patched(good, huffman + 4, {0x20}), damaged},
        // FF DA, length, number of components, the first one's identifier and its tables
        {"a scan using an AC table never defined", Patched(good, scan + 6, {0x03}), damaged},
        {"a scan using a DC table never defined", Patched(good, scan + 6, {0x20}), damaged},
        {"12-bit samples", Patched(good, frame + 4, {12}), kind},
        {"lossless", Patched(good, frame + 1, {0xC3}), kind},
        {"arithmetic coding", Patched(good, frame + 1, {0xC9}), kind},
        {"hierarchical", Patched(good, frame + 1, {0xC5}), kind},
    };
    for (const auto& damage : damages) {
        try {
            DecodeJpeg(damage.bytes);
            ADD_FAILURE() << damage.name << ": accepted";
        } catch (const JpegFormatError& error) {
            EXPECT_EQ(error.Message(), damage.reason) << damage.name;
        }
    }
}

// JPEG is read, never written: its extension asks for the default format when writing.
TEST(DecodeJpeg, IsAFormatOnlyRead)
{
    const PictureFileFormat& jpeg = FormatInfo(PictureFormat::kJpeg);
    EXPECT_TRUE(jpeg.Reads());
    EXPECT_FALSE(jpeg.Writes());
    EXPECT_EQ(ParsePictureFormat("JPG"), PictureFormat::kJpeg);
    EXPECT_EQ(FormatOfFileName("photo.jpg"), PictureFormat::kBmp);
    EXPECT_EQ(FormatOfFileName("photo.JPEG"), PictureFormat::kBmp);
}

}  // namespace
}  // namespace velmora
