// SPDX-License-Identifier: MIT
// Reading a barcode picture back: every number at every position, and each kind of picture that
// is not one of ours refused with the first fault it shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/barcode/barreader.h"
#include "engine/barcode/drawing.h"
#include "engine/barcode/numberentry.h"
#include "engine/codec/bmpdecoder.h"
#include "engine/codec/bmpencoder.h"

namespace velmora {
namespace {

// Draws pictures from known numbers, reads them back with ReadBars and compares. The first tests
// expect the numbers to return, directly or by way of the BMP encoder and decoder; the
// parameterized one damages a good picture in one way per case and expects the exact text of the
// refusal.
TEST(ReadBars, EveryValueAtEveryPositionSurvivesTheFileRoundTrip)
{
    for (int value = 0; value < 256; ++value) {
        // The offsets are taken modulo 256, so each of the three positions meets all 256 values in
        // one loop. For value 200 the numbers are 200, 29 (285 - 256) and 114 (370 - 256).
        const int left = value;
        const int middle = (value + 85) % 256;
        const int right = (value + 170) % 256;
        const BarPattern pattern = CodeNumbers(left, middle, right);
        const BarReading reading = ReadBars(DecodeBmp(EncodeBmp(DrawPicture(pattern))));
        ASSERT_EQ(reading.numbers, (std::array<int, 3>{left, middle, right})) << value;
        for (std::size_t bar = 0; bar < kBarCount; ++bar)
            ASSERT_EQ(reading.wide[bar], pattern[bar] != 0) << value << " bar " << bar + 1;
    }
}

TEST(ReadBars, ShowsWhatTheBarsShowForNumbersBeyondAByte)
{
    // 256 is drawn with the bars of 128, -200 with those of 200.
    const BarReading reading = ReadBars(DrawPicture(CodeNumbers(256, -200, 3)));
    EXPECT_EQ(reading.numbers, (std::array<int, 3>{128, 200, 3}));
    // W is a wide bar, a 1 bit, highest bit first: WNNNNNNN is 128, WWNNWNNN is 200, NNNNNNWW is
    // 3, and the last N is the closing bar.
    EXPECT_EQ(reading.Letters(), "WNNNNNNNWWNNWNNNNNNNNNWWN");
}

TEST(ReadBars, TakesDarkColoursAsBlackAndLightOnesAsWhite)
{
    // The dark colour has a channel of 0x90 = 144, above the grey's 128, and must still be read as
    // black: no channel decides alone.
    Bitmap picture = DrawPicture(CodeNumbers(9, 8, 7));
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            picture.SetPixel(x, y, picture.IsBlack(x, y) ? Color{0x90, 0x30, 0x40}  // dark blue-ish
                                                         : Color{0x80, 0x80, 0x80});  // mid grey
    EXPECT_EQ(ReadBars(picture).numbers, (std::array<int, 3>{9, 8, 7}));
}

// `change` damages a valid picture in place or replaces it altogether; `reason` is the full
// message, compared character by character.
struct Fault {
    const char* name;
    std::function<void(Bitmap&)> change;
    const char* reason;
};

// Recolours one column over rows 10 to 59, so that a bar changes width evenly and does not fail as
// uneven first.
void Column(Bitmap& picture, int x, Color colour)
{
    for (int y = 10; y <= 59; ++y)
        picture.SetPixel(x, y, colour);
}

class ReadBarsFault : public ::testing::TestWithParam<Fault> {};

TEST_P(ReadBarsFault, IsRefusedWithTheFirstFault)
{
    Bitmap picture = DrawPicture(CodeNumbers(1, 2, 3));
    GetParam().change(picture);
    try {
        ReadBars(picture);
        // Reached only when ReadBars threw nothing. An exception of another type is not caught
        // here and fails the test too.
        FAIL() << "accepted";
    } catch (const NotABarcodePicture& error) {
        EXPECT_STREQ(error.what(), GetParam().reason);
    }
}

// The bars of 1, 2, 3 start 9 columns apart from x = 35: bar 3 at 53, so blackening 56 makes it 4
// wide; bar 24, wide for the low bit of 3, spans 242 to 247, so whitening 247 leaves 5. Greys set
// the threshold: 128 counts as missing black, 127 as extra black.
INSTANTIATE_TEST_SUITE_P(
    Pictures, ReadBarsFault,
    ::testing::Values(
        Fault{"wider", [](Bitmap& p) { p = Bitmap(281, 140); }, "taille 281 × 140 au lieu de 280 × 140 ou d'un multiple entier"},
        Fault{"empty", [](Bitmap& p) { p = Bitmap(); }, "taille 0 × 0 au lieu de 280 × 140 ou d'un multiple entier"},
        Fault{"frameGap", [](Bitmap& p) { p.SetPixel(12, 0, kWhite); },
              "pixel noir manquant en (12, 0) dans le cadre"},
        Fault{"frameGrey", [](Bitmap& p) { p.SetPixel(0, 10, {128, 128, 128}); },
              "pixel noir manquant en (0, 10) dans le cadre"},
        Fault{"chevronTip", [](Bitmap& p) { p.SetPixel(40, 100, kWhite); },
              "pixel noir manquant en (40, 100) dans la bande en chevrons"},
        Fault{"extraDot", [](Bitmap& p) { p.SetPixel(150, 120, {127, 127, 127}); },
              "pixel noir en trop en (150, 120)"},
        Fault{"extraOutsideBars", [](Bitmap& p) { p.SetPixel(20, 30, kBlack); },
              "pixel noir en trop en (20, 30)"},
        Fault{"barAboveRow10", [](Bitmap& p) { p.SetPixel(35, 9, kBlack); },
              "pixel noir en trop en (35, 9)"},
        Fault{"fourColumns", [](Bitmap& p) { Column(p, 56, kBlack); },
              "la barre 3 a 4 colonnes noires au lieu de 3 ou 6 (ligne 10)"},
        Fault{"fiveColumns", [](Bitmap& p) { Column(p, 247, kWhite); },
              "la barre 24 a 5 colonnes noires au lieu de 3 ou 6 (ligne 10)"},
        Fault{"gapInBar", [](Bitmap& p) { p.SetPixel(36, 30, kWhite); },
              "la barre 1 n'a pas la même largeur partout : 1 colonne noire à la ligne 30, 3 à "
              "la ligne 10"},
        Fault{"wideClosingBar",
              [](Bitmap& p) {
                  // Makes the closing bar six columns wide, from 251 to 256: a valid width for
                  // other bars, refused here for its place.
                  for (int x = 254; x <= 256; ++x)
                      Column(p, x, kBlack);
              },
              "la barre 25 est large alors qu'elle est toujours étroite"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace velmora
