// SPDX-License-Identifier: MIT
// Decoding BMP files: the layouts image editors write, and every malformed file refused with its
// reason and without a large allocation.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/barcode/drawing.h"
#include "engine/barcode/numberentry.h"
#include "engine/codec/bmpdecoder.h"
#include "engine/codec/bmpencoder.h"
#include "tests/bmpvariants.h"

namespace velmora {
namespace {

using test::BmpVariant;
using Bytes = std::vector<std::uint8_t>;

// A small picture with four colours and a width that needs row padding at every bit depth.
Bitmap Colourful()
{
    // Row 1 starts two colours further along than row 0, and row 2 repeats row 0: x = 0 takes
    // colours 0, 2 and 0.
    Bitmap bitmap(7, 3);
    // The last two colours have three different channel values each, so a decoder that swapped red
    // and blue would give another picture. Black and white alone would not show it.
    const Color colours[] = {kBlack, kWhite, {0x10, 0x80, 0xF0}, {0xC0, 0x20, 0x05}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            bitmap.SetPixel(x, y, colours[(x + 2 * y) % 4]);
    return bitmap;
}

TEST(DecodeBmp, ReadsBackWhatTheEncoderWrites)
{
    // Encoder and decoder are checked against each other here, so a mistake made the same way in
    // both would pass. The layouts built by EncodeVariant do not go through EncodeBmp.
    const Bitmap picture = DrawPicture(CodeNumbers(1, 2, 3));
    EXPECT_EQ(DecodeBmp(EncodeBmp(picture)), picture);
    EXPECT_EQ(DecodeBmp(EncodeBmp(Colourful())), Colourful());
}

class DecodeVariant : public ::testing::TestWithParam<BmpVariant> {};

// Each layout stores a known picture through EncodeVariant, and decoding must give back an equal
// Bitmap whatever the row order, header size or depth.
TEST_P(DecodeVariant, GivesThePixelsThatWereStored)
{
    const Bitmap picture = DrawPicture(CodeNumbers(200, 17, 255));
    EXPECT_EQ(DecodeBmp(test::EncodeVariant(picture, GetParam())), picture);
    // One bit allows two colours and Colourful has four, so EncodeVariant would throw
    // std::invalid_argument for the one-bit layouts. The barcode picture is stored at every depth
    // and so has to keep to two colours.
    if (GetParam().bits >= 4) {
        EXPECT_EQ(DecodeBmp(test::EncodeVariant(Colourful(), GetParam())), Colourful());
    }
}

// The values after the name are bits, top_down, header_size and masks, in the order of
// BmpVariant's fields; those left out keep their defaults. The name becomes part of the test's
// name, where GoogleTest accepts no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Layouts, DecodeVariant,
    ::testing::Values(BmpVariant{"bits1", 1}, BmpVariant{"bits4", 4}, BmpVariant{"bits8", 8},
                      BmpVariant{"bits24", 24}, BmpVariant{"bits32", 32},
                      BmpVariant{"bits32masks", 32, false, 40, true},
                      BmpVariant{"bits32masksV5", 32, false, 124, true},
                      BmpVariant{"topdown24", 24, true}, BmpVariant{"topdown1", 1, true},
                      BmpVariant{"topdown32V4", 32, true, 108},
                      BmpVariant{"core8", 8, false, 12}, BmpVariant{"core24", 24, false, 12}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// Overwrites a little-endian field in place without growing the vector, so at + size must lie
// within it. Size may be 4 at most, because shifting a 32-bit value by 32 or more is undefined.
void Set(Bytes& bytes, std::size_t at, std::uint32_t value, int size = 4)
{
    for (int i = 0; i < size; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// One way to damage a valid file: change edits its bytes in place, and reason is the whole message
// expected, not a part of it.
struct Malformed {
    const char* name;
    std::function<void(Bytes&)> change;
    const char* reason;
};

class DecodeMalformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(DecodeMalformed, IsRefusedWithItsReason)
{
    // Every case starts from the same valid file: 280 × 140 pixels, 8 bits, a 40-byte header and
    // the colour table at byte 54. The offsets used by the cases depend on this layout.
    Bytes bytes = test::EncodeVariant(DrawPicture(BarPattern{}), {"bits8", 8});
    GetParam().change(bytes);
    try {
        DecodeBmp(bytes);
        // Reached only when nothing was thrown. An exception of another type is not caught below
        // and also fails the test, so a bad file must end in BmpFormatError.
        FAIL() << "accepted";
    } catch (const BmpFormatError& error) {
        EXPECT_STREQ(error.what(), GetParam().reason);
    }
}

// Each case leaves the rest of the file valid, so that the expected check is the one that answers.
// Width 0xFFFFFFFF reads as -1. Height 0x80000000 is the lowest 32-bit integer, whose magnitude
// 2147483648 does not fit in a signed 32-bit integer. A row of 280 bytes needs no padding, so the
// last byte of the file is a pixel and can carry the bad index 2.
INSTANTIATE_TEST_SUITE_P(
    Files, DecodeMalformed,
    ::testing::Values(
        Malformed{"empty", [](Bytes& b) { b.clear(); }, "ce n'est pas un fichier BMP"},
        Malformed{"png", [](Bytes& b) { b[0] = 0x89; b[1] = 'P'; }, "ce n'est pas un fichier BMP"},
        Malformed{"signatureOnly", [](Bytes& b) { b.resize(2); }, "fichier BMP tronqué"},
        Malformed{"headerCut", [](Bytes& b) { b.resize(40); }, "fichier BMP tronqué"},
        Malformed{"tableCut", [](Bytes& b) { b.resize(54 + 3); }, "fichier BMP tronqué"},
        Malformed{"lastRowCut", [](Bytes& b) { b.pop_back(); }, "fichier BMP tronqué"},
        Malformed{"offsetPastEnd", [](Bytes& b) { Set(b, 10, 0xFFFFFFF0); },
                  "fichier BMP tronqué"},
        Malformed{"offsetInHeader", [](Bytes& b) { Set(b, 10, 20); },
                  "position des pixels invalide (20)"},
        Malformed{"headerSize", [](Bytes& b) { Set(b, 14, 64); },
                  "en-tête BMP de 64 octets non pris en charge"},
        Malformed{"planes", [](Bytes& b) { Set(b, 26, 2, 2); },
                  "en-tête BMP invalide (2 plans au lieu de 1)"},
        Malformed{"bits16", [](Bytes& b) { Set(b, 28, 16, 2); },
                  "BMP à 16 bits par pixel non pris en charge"},
        Malformed{"rle8", [](Bytes& b) { Set(b, 30, 1); }, "BMP compressé (RLE) non pris en charge"},
        Malformed{"png inside", [](Bytes& b) { Set(b, 30, 5); },
                  "BMP contenant une image JPEG ou PNG non pris en charge"},
        Malformed{"masksOn8Bits", [](Bytes& b) { Set(b, 30, 3); },
                  "BMP compressé (méthode 3) non pris en charge"},
        Malformed{"zeroWidth", [](Bytes& b) { Set(b, 18, 0); }, "dimensions invalides (0 × 140)"},
        Malformed{"negativeWidth", [](Bytes& b) { Set(b, 18, 0xFFFFFFFF); },
                  "dimensions invalides (-1 × 140)"},
        Malformed{"huge", [](Bytes& b) { Set(b, 18, 30000); Set(b, 22, 30000); },
                  "image trop grande (30000 × 30000)"},
        Malformed{"lowestHeight", [](Bytes& b) { Set(b, 22, 0x80000000); },
                  "image trop grande (280 × 2147483648)"},
        Malformed{"bigTable", [](Bytes& b) { Set(b, 46, 257); },
                  "table de couleurs invalide (257 couleurs)"},
        Malformed{"indexOutsideTable", [](Bytes& b) { b.back() = 2; },
                  "indice de couleur 2 hors de la table de couleurs"}),
    [](const auto& test_case) {
        std::string name = test_case.param.name;
        // GoogleTest refuses names with spaces, so "png inside" becomes "pnginside".
        std::erase(name, ' ');
        return name;
    });

TEST(DecodeBmp, RefusesMasksThatAreNotOneRunOfBits)
{
    Bytes bytes = test::EncodeVariant(Colourful(), {"bits32masks", 32, false, 40, true});
    // With a 40-byte header the red mask follows at byte 14 + 40 = 54. 0x00000F0F sets bits 0 to 3
    // and 8 to 11, two runs with a gap, while the green and blue masks stay as they were.
    Set(bytes, 54, 0x00000F0F);
    EXPECT_THROW(DecodeBmp(bytes), BmpFormatError);
}

}  // namespace
}  // namespace velmora
