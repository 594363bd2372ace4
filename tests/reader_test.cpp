// SPDX-License-Identifier: MIT
// The reader of codes in pictures: codes under each kind of distortion read exactly, with their
// place, turn and size, by the search for every code and by the first look for one; several
// codes in reading order, or as many as asked; pictures without a code, other barcodes and
// look-alikes of a code give nothing; pictures too large are refused before any work.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/barcode/drawing.h"
#include "engine/reader/reader.h"
#include "tests/distortion.h"

namespace velmora {
namespace {

using testing::CodeSymbol;
using testing::Distortion;
using testing::Render;
using testing::Symbol;

// Draws codes and look-alikes with known numbers, runs FindCodes on the pictures and compares the
// answer with what was drawn. With builds a Distortion from defaults and a list of changes, Cases
// pairs such distortions with three numbers, and Render turns a symbol and a distortion into a
// scene holding the picture and the corners where the code really lies. The negative tests mostly
// start from Changed, which spoils one feature of a good drawing, with BarX and BandRows giving
// the places to paint. Checks that loop over kSearches have to hold for either way of searching.
struct Case {
    const char* name;
    // In the order CodeSymbol and CodeNumbers take them; the reader must give them back in that
    // order whatever the turn.
    std::array<int, 3> numbers;
    Distortion d;
};

// The changes run in the order given on top of the defaults, so a later one wins: the 640 by 480
// set inside a lambda replaces the 480 by 360 set here. An empty list gives the plain upright
// code.
Distortion With(std::initializer_list<std::function<void(Distortion&)>> changes)
{
    Distortion d;
    d.width = 480;
    d.height = 360;
    // With a narrow bar of 3 drawing pixels, Narrow(1.5) replaces this scale by 0.5 and
    // Narrow(4.5) by 1.5.
    d.scale = 1;  // narrow bar 3 pixels
    for (const auto& change : changes)
        change(d);
    return d;
}

// Narrow bar n pixels.
auto Narrow(double n) { return [n](Distortion& d) { d.scale = n / kNarrowBar; }; }

const std::vector<Case>& Cases()
{
    // Built on the first call and shared afterwards, so the reference stays valid for the whole
    // run. A new case must keep the code wholly inside its picture: at scale 1 the drawing is 280
    // by 140 pixels, which leaves 100 pixels on either side of a width of 480, and 40 above and
    // below once turned a quarter.
    static const std::vector<Case> cases = {
        {"upright", {1, 2, 3}, With({})},
        {"all narrow", {0, 0, 0}, With({})},
        {"all wide but the closing bar", {255, 255, 255}, With({})},
        {"narrow bar 1.5 px", {200, 7, 129}, With({Narrow(1.5)})},
        {"narrow bar 2 px, off centre", {37, 180, 66}, With({Narrow(2), [](Distortion& d) { d.centre_x = 0.3; d.centre_y = 0.7; }})},
        {"fractional scale", {90, 91, 92}, With({Narrow(2.37)})},
        {"narrow bar 5 px", {13, 250, 128}, With({Narrow(5), [](Distortion& d) { d.width = 800; d.height = 500; }})},
        {"turned 7 degrees", {5, 6, 7}, With({[](Distortion& d) { d.angle = 7; }})},
        {"turned 37 degrees", {77, 88, 99}, With({Narrow(2), [](Distortion& d) { d.angle = 37; }})},
        {"turned a quarter", {120, 3, 240}, With({[](Distortion& d) { d.angle = 90; }})},
        {"upside down", {1, 128, 255}, With({[](Distortion& d) { d.angle = 180; }})},
        {"turned 251 degrees", {17, 71, 117}, With({Narrow(2), [](Distortion& d) { d.angle = 251; }})},
        {"perspective", {44, 55, 66}, With({Narrow(2.5), [](Distortion& d) { d.tilt = 0.15; d.skew = 0.08; d.angle = 12; }})},
        {"steep perspective", {251, 94, 92}, With({Narrow(2.5), [](Distortion& d) { d.width = 640; d.height = 480; d.centre_x = 0.4411; d.centre_y = 0.5221; d.tilt = 0.3; d.skew = 0.15; d.angle = 10; }})},
        {"strong perspective, turned", {14, 227, 204}, With({Narrow(2.5), [](Distortion& d) { d.width = 640; d.height = 480; d.tilt = 0.45; d.skew = -0.2; d.angle = 135; }})},
        {"strong perspective, far side smallest", {239, 179, 199}, With({Narrow(2.5), [](Distortion& d) { d.width = 640; d.height = 480; d.tilt = 0.45; d.skew = 0.225; d.angle = 10; }})},
        {"steep perspective, the far bars leaning 45 degrees", {61, 200, 147}, With({Narrow(4.5), [](Distortion& d) { d.width = 640; d.height = 480; d.centre_x = 0.45; d.centre_y = 0.55; d.tilt = 0.6; d.skew = 0.3; d.angle = 10; }})},
        {"blur half the narrow bar", {222, 111, 0}, With({[](Distortion& d) { d.blur = 1.5; }})},
        {"blur 0.8 of the narrow bar", {3, 33, 203}, With({[](Distortion& d) { d.blur = 2.4; }})},
        {"noise", {64, 128, 192}, With({Narrow(2.5), [](Distortion& d) { d.noise = 16; d.blur = 0.5; }})},
        {"light gradient", {11, 22, 33}, With({Narrow(2.5), [](Distortion& d) { d.gradient = 0.6; }})},
        {"half in a shadow", {251, 94, 92}, With({Narrow(2.5), [](Distortion& d) { d.width = 640; d.height = 480; d.centre_x = 0.4411; d.centre_y = 0.5221; d.shadow = 0.5; }})},
        {"a shadow's edge across the bars", {239, 179, 199}, With({Narrow(2.5), [](Distortion& d) { d.width = 640; d.height = 480; d.centre_x = 0.4839; d.centre_y = 0.4765; d.shadow = 0.5; d.seed = 5; }})},
        {"a sharp shadow's edge across the bars", {239, 179, 199}, With({Narrow(2.5), [](Distortion& d) { d.width = 640; d.height = 480; d.centre_x = 0.4839; d.centre_y = 0.4765; d.shadow = 0.5; d.shadow_edge = 2; d.seed = 5; }})},
        {"a sharp shadow over a corner", {151, 165, 74}, With({Narrow(2.5), [](Distortion& d) { d.width = 640; d.height = 480; d.centre_x = 0.5722; d.centre_y = 0.5909; d.shadow = 0.5; d.shadow_edge = 2; d.seed = 24; }})},
        {"one corner out of a sharp shadow", {160, 225, 82}, With({Narrow(2.5), [](Distortion& d) { d.width = 640; d.height = 480; d.centre_x = 0.4155; d.centre_y = 0.5081; d.shadow = 0.5; d.shadow_edge = 2; d.seed = 99; }})},
        {"a sharp shadow leaving a sliver of a corner lit", {119, 104, 132}, With({Narrow(2.5), [](Distortion& d) { d.width = 640; d.height = 480; d.centre_x = 0.436247; d.centre_y = 0.42123; d.shadow = 0.5; d.shadow_edge = 2; d.seed = 6; }})},
        {"a sharp shadow's edge along the frame", {141, 139, 122}, With({Narrow(2.5), [](Distortion& d) { d.width = 640; d.height = 480; d.centre_x = 0.4344; d.centre_y = 0.4225; d.shadow = 0.5; d.shadow_edge = 2; d.seed = 12; }})},
        {"low contrast", {100, 150, 200}, With({Narrow(2.5), [](Distortion& d) { d.ink = 110; d.paper = 140; d.noise = 3; }})},
        {"JPEG quality 20", {254, 1, 127}, With({Narrow(2), [](Distortion& d) { d.jpeg_quality = 20; }})},
        {"ink spread", {85, 170, 51}, With({[](Distortion& d) { d.dot_gain = 0.9; d.blur = 0.6; }})},
        {"ink thinned", {204, 102, 153}, With({[](Distortion& d) { d.dot_gain = -0.9; d.blur = 0.6; }})},
        {"printed and scanned", {19, 91, 190}, With({[](Distortion& d) { d.dot_gain = 0.6; d.angle = 1.5; d.blur = 1; d.noise = 5; d.gradient = 0.15; d.jpeg_quality = 80; }})},
        {"photo on a busy table", {250, 25, 52}, With({[](Distortion& d) { d.width = 800; d.height = 600; d.clutter = true; d.tilt = 0.2; d.angle = 20; d.gradient = 0.3; d.blur = 1; d.noise = 6; d.jpeg_quality = 70; }})},
    };
    return cases;
}

// Both ways of searching: every code (over the whole picture), and the first code only (first
// along rows and columns of the picture, then over the whole of it).
constexpr std::array<std::size_t, 2> kSearches{kEveryCode, 1};

TEST(FindCodes, ReadsEachDistortionExactlyWithItsPlaceTurnAndSize)
{
    for (const Case& c : Cases()) {
        // The scene also reports where the corners went, so the place is checked against the
        // geometry used for drawing, not against stored figures.
        const testing::Scene scene = Render(CodeSymbol(c.numbers[0], c.numbers[1], c.numbers[2]), c.d);
        for (const std::size_t most : kSearches) {
            // Adds the case name and the kind of search to a failure below, since all cases share
            // the same lines.
            SCOPED_TRACE(std::string(c.name) + (most == 1 ? ", first code only" : ""));
            const std::vector<FoundCode> codes = FindCodes(scene.picture.View(), most);
            // A second find would mean that a part of the code or its surroundings was read as
            // another code. The check is fatal because codes[0] is read next, so it also ends the
            // remaining cases.
            ASSERT_EQ(codes.size(), 1u);
            const FoundCode& code = codes[0];
            EXPECT_EQ(code.numbers, c.numbers);
            const BarPattern pattern = CodeNumbers(c.numbers[0], c.numbers[1], c.numbers[2]);
            // The bars are checked besides the numbers, so that the wide flags handed to the
            // caller match the pattern drawn.
            for (std::size_t i = 0; i < kBarCount; ++i)
                EXPECT_EQ(code.wide[i], pattern[i] != 0) << "bar " << i + 1;
            // Corner i has to be the same corner of the drawing in both lists. For an upside down
            // code, corners listed by their place in the picture would be off by about the size of
            // the code.
            for (std::size_t i = 0; i < 4; ++i) {
                EXPECT_NEAR(code.corners[i].x, scene.corners[i][0], 1.5) << "corner " << i;
                EXPECT_NEAR(code.corners[i].y, scene.corners[i][1], 1.5) << "corner " << i;
            }
            // Under perspective the direction and width of the bars vary across the code, so there
            // is no single angle or bar width to compare with; such cases are held to their
            // corners instead.
            if (c.d.tilt == 0 && c.d.skew == 0) {
                // std::remainder brings the difference into -180 to 180: a reading of 359.9 for an
                // upright code gives -0.1 and passes, where plain subtraction would give 359.9.
                EXPECT_NEAR(std::remainder(code.angle - c.d.angle, 360.0), 0, 0.3);
                // The tolerance grows with the size: 5 percent is 0.15 pixel for a bar of 3 pixels
                // and 0.075 for one of 1.5.
                EXPECT_NEAR(code.narrowBar, c.d.scale * kNarrowBar, 0.05 * c.d.scale * kNarrowBar);
            }
            // The range is half open: a full turn has to come back as 0, not as 360.
            EXPECT_GE(code.angle, 0);
            EXPECT_LT(code.angle, 360);
            EXPECT_GE(code.margin, kMinMargin);
            EXPECT_LE(code.margin, 1);
        }
    }
}

TEST(FindCodes, ReadsTheExactPictureAndItsWholePixelScales)
{
    for (int scale : {1, 2, 3}) {
        Distortion d;
        d.scale = scale;
        // With label_margin 0 and a picture exactly as large as the scaled drawing, the code's
        // frame runs along the picture's own edge, so the reader has to manage without paper
        // around it.
        d.width = 280 * scale;
        d.height = 140 * scale;
        d.label_margin = 0;
        const auto scene = Render(CodeSymbol(9, 8, 7), d);
        const std::vector<FoundCode> codes = FindCodes(scene.picture.View());
        ASSERT_EQ(codes.size(), 1u) << scale;
        EXPECT_EQ(codes[0].numbers, (std::array<int, 3>{9, 8, 7}));
        // Corner 2 is the bottom right one, measured at the outer edge of the last pixel: at scale
        // 2 it is (560, 280), not (559, 279).
        EXPECT_NEAR(codes[0].corners[2].x, 280 * scale, 0.5);
        EXPECT_NEAR(codes[0].corners[2].y, 140 * scale, 0.5);
    }
    // Straight from the drawing, through GreyFromBitmap.
    const GreyImage grey = GreyFromBitmap(DrawPicture(CodeNumbers(200, 100, 50)));
    const std::vector<FoundCode> codes = FindCodes(grey.View());
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0].numbers, (std::array<int, 3>{200, 100, 50}));
}

// Pictures made as users make them (tests/reader_pictures.sh): the code placed on a page printed
// to PDF and rasterised by pdftoppm and Ghostscript, an editor's JPEG, screenshots.
TEST(FindCodes, ReadsPicturesMadeAsUsersMakeThem)
{
    // These pictures all carry the same code, so one added to the list must be made with 37, 180,
    // 66 too.
    for (const char* name : {"page_pdftoppm_72dpi.png", "page_pdftoppm_100dpi.png",
                             "page_pdftoppm_150dpi.png", "page_ghostscript_150dpi.png",
                             "page_ghostscript_300dpi.png",
                             "editor_turned_quality60.jpg", "screenshot_1x.png", "screenshot_2x.png"}) {
        SCOPED_TRACE(name);
        const GreyImage picture = testing::LoadPicture(std::string(VELMORA_TESTDATA_DIR "/reader/") + name);
        for (const std::size_t most : kSearches) {
            const std::vector<FoundCode> codes = FindCodes(picture.View(), most);
            ASSERT_EQ(codes.size(), 1u) << most;
            EXPECT_EQ(codes[0].numbers, (std::array<int, 3>{37, 180, 66}));
        }
    }
}

TEST(FindCodes, ReadsEveryCodeOfAPictureInReadingOrder)
{
    std::vector<Symbol> symbols;
    std::vector<Distortion> places;
    // Two lines of codes, the first slightly slanted so that its codes' centres differ in height,
    // given out of order; one code upside down.
    const std::vector<std::array<double, 4>> where = {  // centre x, centre y (shares), angle, id
        {0.75, 0.30, 3, 2}, {0.25, 0.27, 0, 1}, {0.25, 0.75, 180, 3}, {0.75, 0.72, -4, 4}};
    // The fourth value is the code's id and its place in the expected order. In a picture 600
    // pixels high the lower codes lie at 450 (id 3) and 432 (id 4), so sorting by height alone
    // would put 4 before 3; the line has to be recognised first and then read from the left.
    for (const auto& w : where) {
        Distortion d;
        d.width = 900;
        d.height = 600;
        d.scale = 0.9;
        d.centre_x = w[0];
        d.centre_y = w[1];
        d.angle = w[2];
        d.noise = 3;
        // The id goes into the numbers, 3 giving 3, 30, 255, so a code that was found tells which
        // one it is.
        symbols.push_back(CodeSymbol(static_cast<int>(w[3]), 10 * static_cast<int>(w[3]), 255));
        places.push_back(d);
    }
    const GreyImage picture = testing::RenderMany(symbols, places);
    const std::vector<FoundCode> codes = FindCodes(picture.View());
    ASSERT_EQ(codes.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(codes[i].numbers, (std::array<int, 3>{int(i) + 1, 10 * (int(i) + 1), 255}));
    // Asked for one or two, it reads that many of them.
    for (const std::size_t most : {std::size_t{1}, std::size_t{2}}) {
        // Which codes come back under a limit is left open. The check is that each is read whole,
        // its middle number ten times the first, as in 4, 40, 255.
        const std::vector<FoundCode> some = FindCodes(picture.View(), most);
        ASSERT_EQ(some.size(), most);
        for (const FoundCode& code : some)
            EXPECT_EQ(code.numbers, (std::array<int, 3>{code.numbers[0], 10 * code.numbers[0], 255}));
    }
    // A limit of zero is a valid request with an empty answer, even on a picture that holds codes.
    EXPECT_TRUE(FindCodes(picture.View(), 0).empty());
}

// Look-alikes of a code: the drawing of 90, 165, 60 with one thing changed.
Symbol Changed(const std::function<void(Symbol&, const std::function<void(int, int, int, int, bool)>&)>& change)
{
    // A new drawing for each call, so changes do not add up between look-alikes. paint refers to
    // this local, so a change must not keep it beyond the call.
    Symbol s = CodeSymbol(90, 165, 60);
    // Both ends are painted, so six pixels from x are x to x + 5; ink false erases to paper. The
    // ranges are not checked, and an x past the width would land in the next row.
    const auto paint = [&s](int x0, int x1, int y0, int y1, bool ink) {  // inclusive ranges
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                s.ink[static_cast<std::size_t>(y * s.width + x)] = ink;
    };
    change(s, paint);
    return s;
}

// Gives the left edge of a bar, so BarX(1) is kFirstBarX. BarX(26) is the place one pitch after
// the closing bar, used to draw an extra bar and to erase up to.
int BarX(int bar) { return kFirstBarX + kBarPitch * (bar - 1); }  // bar from 1

// The rows of the chevron band: those below the bars that hold ink away from the frame.
std::pair<int, int> BandRows(const Symbol& s)
{
    // Both stay at -1 when there is no ink. The first hit fixes first, while last moves on with
    // later hits and ends at the lowest inked row.
    int first = -1, last = -1;
    // Leaving out the last row here, and the first and last columns below, keeps the one pixel
    // frame from counting as band.
    for (int y = kBarLastRow + 1; y < s.height - 1; ++y)
        for (int x = 1; x < s.width - 1; ++x)
            if (s.At(x, y)) {
                if (first < 0)
                    first = y;
                last = y;
            }
    return {first, last};
}

TEST(FindCodes, FindsNothingWhereNoCodeIs)
{
    using Paint = std::function<void(int, int, int, int, bool)>;
    struct NoCode {
        const char* name;
        Symbol symbol;
    };
    // An entry made by Changed spoils one feature and leaves the rest of the drawing as it was,
    // which shows that the remaining features together are not enough for a find.
    std::vector<NoCode> symbols = {
        {"interleaved 2 of 5", testing::ItfSymbol("12345678", 3, 50)},
        {"interleaved 2 of 5, wide bars twice the narrow", testing::ItfSymbol("90817263", 3, 140)},
        {"a bar erased", Changed([](Symbol&, const Paint& paint) { paint(BarX(12), BarX(12) + 5, kBarTop, kBarLastRow, false); })},
        {"the top of the bars covered", Changed([](Symbol&, const Paint& paint) { paint(BarX(5), BarX(9) + 5, kBarTop, 30, false); })},
        {"bars blacked out", Changed([](Symbol&, const Paint& paint) { paint(BarX(20), BarX(22) + 5, kBarTop, kBarLastRow, true); })},
        {"a 26th bar", Changed([](Symbol&, const Paint& paint) { paint(BarX(26), BarX(26) + 2, kBarTop, kBarLastRow, true); })},
        {"24 bars", Changed([](Symbol&, const Paint& paint) { paint(BarX(25), BarX(25) + 5, kBarTop, kBarLastRow, false); })},
        {"a wide closing bar", Changed([](Symbol&, const Paint& paint) { paint(BarX(25), BarX(25) + kWideBar - 1, kBarTop, kBarLastRow, true); })},
        {"no chevron band", Changed([](Symbol& s, const Paint& paint) { const auto rows = BandRows(s); paint(1, s.width - 2, rows.first, rows.second, false); })},
        {"no frame", Changed([](Symbol& s, const Paint& paint) {
             // The frame is one pixel thick: rows 0 and height - 1 go here, columns 0 and width -
             // 1 on the next line.
             paint(0, s.width - 1, 0, 0, false); paint(0, s.width - 1, s.height - 1, s.height - 1, false);
             paint(0, 0, 0, s.height - 1, false); paint(s.width - 1, s.width - 1, 0, s.height - 1, false); })},
        {"bars at another pitch", Changed([](Symbol&, const Paint& paint) {
             // The old bars have to go first; painting over them would leave both sets mixed.
             paint(kFirstBarX, BarX(26), kBarTop, kBarLastRow, false);
             // The right count of bars, all narrow, but 8 pixels apart: the last starts 192 pixels
             // after the first.
             for (int i = 0; i < 25; ++i)
                 paint(kFirstBarX + 8 * i, kFirstBarX + 8 * i + 2, kBarTop, kBarLastRow, true);
         })},
    };
    // Stripes and a grating at the bars' own pitch, without the rest of the code.
    Symbol stripes{280, 140, std::vector<bool>(280 * 140)};
    // The stripe width changes every 40 columns: columns 0 to 39 take kNarrowBar pixels of each
    // pitch, 40 to 79 take three more, and so on, so narrow and wide bars both seem present. Ten
    // rows at the top and ten at the bottom stay blank.
    for (int y = 10; y < 130; ++y)
        for (int x = 0; x < 280; ++x)
            stripes.ink[static_cast<std::size_t>(y * 280 + x)] = x % kBarPitch < kNarrowBar + (x / 40) % 2 * 3;
    symbols.push_back({"stripes at the bar pitch", stripes});
    // All rows down to the last bar row are wiped, frame included, and filled with equal stripes
    // of four pixels; the rows below stay. The loop ends while x + 3 is still inside the row,
    // since paint would otherwise run into the next one.
    Symbol band_and_stripes = Changed([](Symbol& s, const Paint& paint) {
        paint(0, s.width - 1, 0, kBarLastRow, false);
        for (int x = 0; x + 3 < s.width; x += kBarPitch)
            paint(x, x + 3, 0, kBarLastRow, true);
    });
    symbols.push_back({"a band under stripes that fill the frame", band_and_stripes});

    for (const NoCode& c : symbols) {
        // A look-alike refused upright could still pass when turned, so it is shown slanted and
        // upside down too.
        for (double angle : {0.0, 33.0, 180.0}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(angle));
            Distortion d;
            d.width = 480;
            d.height = 360;
            d.angle = angle;
            d.noise = 2;
            // Kept in a variable because a GreyView carries a pointer to pixels: the image has to
            // outlive both searches.
            const GreyImage picture = Render(c.symbol, d).picture;
            for (const std::size_t most : kSearches)
                EXPECT_TRUE(FindCodes(picture.View(), most).empty());
        }
    }
    // A code cut off by the picture's edge.
    Distortion d;
    d.width = 480;
    d.height = 360;
    // The centre lies at 0.1 of 480, that is 48 pixels, while half the code is 140 wide, so its
    // left 92 pixels fall outside.
    d.centre_x = 0.1;
    EXPECT_TRUE(FindCodes(Render(CodeSymbol(1, 2, 3), d).picture.View()).empty());
    // Plain pictures: white, black, noise, a busy scene.
    for (std::uint8_t value : {std::uint8_t{0}, std::uint8_t{255}})
        EXPECT_TRUE(FindCodes(GreyImage(300, 200, value).View()).empty());
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
        Distortion busy;
        busy.width = 1024;
        busy.height = 768;
        busy.clutter = true;
        busy.noise = 10;
        busy.seed = seed;
        busy.label_margin = 0;
        // A symbol of one blank pixel without a label margin leaves just the clutter and the
        // noise, which vary with the seed.
        const GreyImage picture = Render(Symbol{1, 1, {false}}, busy).picture;
        for (const std::size_t most : kSearches)
            EXPECT_TRUE(FindCodes(picture.View(), most).empty()) << seed;
    }
}

TEST(FindCodes, RefusesPicturesBeyondItsLimitsBeforeAnyWork)
{
    // An empty view is no error: zero sides with a null pointer give an empty answer, unlike the
    // null pointer below that comes with a size.
    EXPECT_TRUE(FindCodes(GreyView{0, 0, 0, nullptr}).empty());
    // One real pixel stands behind views that claim many, so a reader that touched the data before
    // checking would run past it.
    const std::uint8_t pixel = 255;
    // A view that claims more pixels than the limit: refused before any pixel is read.
    EXPECT_THROW(FindCodes(GreyView{Bitmap::kMaxSide, Bitmap::kMaxSide, Bitmap::kMaxSide, &pixel}),
                 std::invalid_argument);
    // A single row, so that the limit on a side is reached apart from the limit on the pixel
    // count.
    EXPECT_THROW(FindCodes(GreyView{Bitmap::kMaxSide + 1, 1, Bitmap::kMaxSide + 1, &pixel}),
                 std::invalid_argument);
    // A stride of 9 for rows of 10 pixels would make the rows overlap.
    EXPECT_THROW(FindCodes(GreyView{10, 10, 9, &pixel}), std::invalid_argument);
    EXPECT_THROW(FindCodes(GreyView{10, 10, 10, nullptr}), std::invalid_argument);
}

}  // namespace
}  // namespace velmora
