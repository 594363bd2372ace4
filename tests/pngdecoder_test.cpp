// SPDX-License-Identifier: MIT
// Reading PNG files: ours at every scale, the kinds other programs write (ImageMagick here), and
// damaged files refused with a French reason.
#include <gtest/gtest.h>

#include <zlib.h>

#include <string>
#include <vector>

#include "barcode/barreader.h"
#include "barcode/drawing.h"
#include "barcode/numberentry.h"
#include "export/bmpencoder.h"
#include "export/picturedecoder.h"
#include "export/pngdecoder.h"
#include "export/pngencoder.h"
#include "tests/process.h"
#include "tests/tempfolder.h"

namespace velmora {
namespace {

TEST(DecodePng, ReadsOurPicturesBackAtEveryScale)
{
    for (int scale : {1, 2, 5, kMaxScale}) {
        const Bitmap picture = DrawPicture(CodeNumbers(200, 17, 255));
        const Bitmap decoded = DecodePicture(EncodePng(picture, {.scale = scale, .dpi = 300}));
        const BarReading reading = ReadBars(decoded);
        EXPECT_EQ(reading.numbers, (std::array<int, 3>{200, 17, 255})) << scale;
        EXPECT_EQ(reading.scale, scale);
        if (scale == 1) {
            EXPECT_EQ(decoded, picture);
        }
    }
}

// The PNG kinds ImageMagick writes from our BMP: each must read as the same picture.
TEST(DecodePng, ReadsEveryKindOfPng)
{
    const test::TempFolder folder;
    folder.Write("picture.bmp", EncodeBmp(DrawPicture(CodeNumbers(1, 2, 3))));
    const std::vector<std::vector<std::string>> kinds = {
        {"PNG8:grey8.png"},                       // palette
        {"-type", "Grayscale", "PNG8:gray.png"},  // 8-bit grey or palette
        {"PNG24:rgb.png"},
        {"PNG48:rgb16.png"},
        {"-interlace", "PNG", "PNG24:interlaced.png"},
        {"-transparent", "white", "PNG32:alpha.png"},  // white made transparent: composed onto white
    };
    for (const auto& kind : kinds) {
        std::vector<std::string> argv = {"/usr/bin/convert", folder / "picture.bmp"};
        argv.insert(argv.end(), kind.begin(), kind.end());
        const std::string target = kind.back().substr(kind.back().find(':') + 1);
        argv.back() = kind.back().substr(0, kind.back().find(':') + 1) + (folder / target);
        ASSERT_EQ(test::RunProcess(argv).exit_code, 0) << target;
        std::vector<std::uint8_t> bytes;
        {
            std::FILE* file = std::fopen((folder / target).c_str(), "rb");
            ASSERT_NE(file, nullptr);
            std::uint8_t buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
                bytes.insert(bytes.end(), buffer, buffer + n);
            std::fclose(file);
        }
        EXPECT_EQ(ReadBars(DecodePng(bytes)).numbers, (std::array<int, 3>{1, 2, 3})) << target;
    }
}

// A PNG of its parts, with the right CRCs unless told otherwise.
class PngBuilder {
public:
    PngBuilder() : bytes_{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'} {}
    PngBuilder& Chunk(const std::string& type, const std::vector<std::uint8_t>& data)
    {
        Put32(static_cast<std::uint32_t>(data.size()));
        const std::size_t start = bytes_.size();
        bytes_.insert(bytes_.end(), type.begin(), type.end());
        bytes_.insert(bytes_.end(), data.begin(), data.end());
        Put32(static_cast<std::uint32_t>(
            crc32(0, bytes_.data() + start, static_cast<uInt>(bytes_.size() - start))));
        return *this;
    }
    PngBuilder& Header(std::uint32_t width, std::uint32_t height)
    {
        std::vector<std::uint8_t> data;
        for (std::uint32_t v : {width, height})
            for (int shift = 24; shift >= 0; shift -= 8)
                data.push_back(static_cast<std::uint8_t>(v >> shift));
        data.insert(data.end(), {1, 0, 0, 0, 0});
        return Chunk("IHDR", data);
    }
    std::vector<std::uint8_t> Bytes() const { return bytes_; }

private:
    void Put32(std::uint32_t v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes_.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    std::vector<std::uint8_t> bytes_;
};

struct Damage {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
};

std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

std::vector<std::uint8_t> Flip(std::vector<std::uint8_t> bytes, std::size_t offset)
{
    bytes[offset] ^= 0x40;
    return bytes;
}

TEST(DecodePng, RefusesDamagedFilesWithTheReason)
{
    const std::vector<std::uint8_t> good = EncodePng(DrawPicture(CodeNumbers(1, 2, 3)));
    const std::vector<Damage> damages = {
        {"not png", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0}, "ce n'est pas un fichier PNG"},
        {"signature only", Cut(good, 8), "fichier PNG tronqué"},
        {"short signature", Cut(good, 5), "fichier PNG tronqué"},
        {"header cut", Cut(good, 20), "fichier PNG tronqué"},
        {"data cut", Cut(good, good.size() / 2), "fichier PNG tronqué"},
        {"header crc", Flip(good, 17), "fichier PNG endommagé (somme de contrôle fausse)"},
        {"data", Flip(good, 50), "fichier PNG endommagé (données compressées invalides)"},
        {"data crc", Flip(good, good.size() - 14), "fichier PNG endommagé (somme de contrôle fausse)"},
        {"zero width", PngBuilder().Header(0, 140).Bytes(), "fichier PNG endommagé (en-tête invalide)"},
        {"too large for its data", PngBuilder().Header(8960, 4480).Chunk("IDAT", {}).Bytes(),
         "fichier PNG tronqué"},
        {"huge", PngBuilder().Header(30000, 30000).Chunk("IDAT", {}).Chunk("IEND", {}).Bytes(),
         "image trop grande (30000 × 30000)"},
        {"no data", PngBuilder().Header(280, 140).Chunk("IEND", {}).Bytes(),
         "fichier PNG endommagé (pas de données d'image)"},
        {"empty data", PngBuilder().Header(280, 140).Chunk("IDAT", {}).Chunk("IEND", {}).Bytes(),
         "fichier PNG tronqué"},
    };
    for (const Damage& damage : damages) {
        try {
            DecodePng(damage.bytes);
            ADD_FAILURE() << damage.name << ": accepted";
        } catch (const EPngFormatError& error) {
            EXPECT_EQ(error.Message(), damage.reason) << damage.name;
        }
    }
}

TEST(DecodePicture, TellsTheFormatByItsSignature)
{
    const Bitmap picture = DrawPicture(CodeNumbers(4, 5, 6));
    EXPECT_EQ(DecodePicture(EncodeBmp(picture)), picture);
    EXPECT_EQ(DecodePicture(EncodePng(picture)), picture);
    const std::vector<std::uint8_t> text = {'<', 's', 'v', 'g', '>'};
    try {
        DecodePicture(text);
        ADD_FAILURE() << "accepted";
    } catch (const EPictureFormatError& error) {
        EXPECT_EQ(error.Message(), "ce n'est ni un fichier BMP ni un fichier PNG");
    }
}

}  // namespace
}  // namespace velmora
