// SPDX-License-Identifier: MIT
// The raster layer's line rule and the barcode picture, pixel by pixel.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "engine/barcode/bilevel.h"
#include "engine/barcode/drawing.h"
#include "engine/barcode/numberentry.h"
#include "engine/barcode/raster.h"
#include "tests/picture_oracle.h"

namespace velmora {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

PixelSet BlackPixels(const Bitmap& bitmap)
{
    PixelSet black;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            if (bitmap.IsBlack(x, y))
                black.insert({x, y});
    return black;
}

PixelSet BlackPixels(const Bilevel& bilevel)
{
    PixelSet black;
    for (int y = 0; y < bilevel.Height(); ++y)
        for (int x = 0; x < bilevel.Width(); ++x)
            if (!bilevel.IsWhite(x, y))
                black.insert({x, y});
    return black;
}

// Draws the steps (true: line to, false: move to).
template <class Raster>
void DrawSteps(Raster& raster, const std::vector<std::pair<bool, Point>>& steps)
{
    Canvas canvas(raster);
    for (const auto& [line, p] : steps) {
        if (line)
            canvas.LineTo(p.x, p.y);
        else
            canvas.MoveTo(p.x, p.y);
    }
}

TEST(Bitmap, StartsWhiteWithZeroRowPaddingAndBottomRowFirst)
{
    Bitmap bitmap(5, 2);
    EXPECT_EQ(bitmap.RowSize(), 16u);
    const auto rows = bitmap.PixelRows();
    ASSERT_EQ(rows.size(), 32u);
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], i % 16 < 15 ? 0xFF : 0x00) << i;

    bitmap.SetPixel(1, 1, Color{1, 2, 3});  // bottom row: stored first
    EXPECT_EQ(rows[3], 1);
    EXPECT_EQ(rows[4], 2);
    EXPECT_EQ(rows[5], 3);
    EXPECT_EQ(bitmap.Pixel(1, 1), (Color{1, 2, 3}));

    EXPECT_THROW(Bitmap(-1, 5), std::invalid_argument);
    EXPECT_THROW(Bitmap(5, Bitmap::kMaxSide + 1), std::invalid_argument);
    EXPECT_EQ(Bitmap(0, 0).PixelRows().size(), 0u);
}

struct LineCase {
    const char* name;
    std::vector<std::pair<bool, Point>> steps;  // true: line to, false: move to
    PixelSet black;
};

class LineRule : public ::testing::TestWithParam<LineCase> {};

// A line sets its start pixel and every pixel before its end point; the end point becomes the
// current position (a chain of lines turns there); a move sets nothing; pixels outside the bitmap
// are clipped; only straight lines are drawn. The same in a 24-bit bitmap and at one bit a pixel.
TEST_P(LineRule, SetsStartButNotEnd)
{
    Bitmap bitmap(6, 6);
    DrawSteps(bitmap, GetParam().steps);
    EXPECT_EQ(BlackPixels(bitmap), GetParam().black);

    Bilevel bilevel(6, 6);
    DrawSteps(bilevel, GetParam().steps);
    EXPECT_EQ(BlackPixels(bilevel), GetParam().black);
    EXPECT_EQ(bilevel, Bilevel(bitmap));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineRule,
    ::testing::Values(
        LineCase{"right", {{false, {1, 1}}, {true, {4, 1}}}, {{1, 1}, {2, 1}, {3, 1}}},
        LineCase{"left", {{false, {4, 1}}, {true, {1, 1}}}, {{4, 1}, {3, 1}, {2, 1}}},
        LineCase{"down", {{false, {2, 0}}, {true, {2, 3}}}, {{2, 0}, {2, 1}, {2, 2}}},
        LineCase{"up", {{false, {2, 3}}, {true, {2, 0}}}, {{2, 3}, {2, 2}, {2, 1}}},
        LineCase{"chain sets the corner",
                 {{false, {0, 2}}, {true, {0, 0}}, {true, {2, 0}}},
                 {{0, 2}, {0, 1}, {0, 0}, {1, 0}}},
        LineCase{"no length", {{false, {3, 3}}, {true, {3, 3}}}, {}},
        LineCase{"move only", {{false, {3, 3}}}, {}},
        LineCase{"clipped", {{false, {-2, 5}}, {true, {9, 5}}},
                 {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}},
        LineCase{"outside", {{false, {0, -1}}, {true, {5, -1}}, {true, {5, -9}}}, {}},
        LineCase{"sloped", {{false, {0, 0}}, {true, {3, 3}}}, {}}),
    [](const auto& test_info) {
        std::string name = test_info.param.name;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

// Straight lines of every direction and length, starting and ending inside and outside, in a
// raster whose rows span several bytes and end inside one; and column runs as the bars use them,
// clipped at every edge. One bit a pixel gives the same pixels as 24 bits.
TEST(Bilevel, DrawsTheSamePixelsAsTheBitmap)
{
    constexpr int kWidth = 37;
    constexpr int kHeight = 9;
    Bitmap bitmap(kWidth, kHeight);
    Bilevel bilevel(kWidth, kHeight);
    EXPECT_EQ(bilevel, Bilevel(bitmap));  // white, the unused bits of each row's last byte 0
    Canvas canvas_24(bitmap);
    Canvas canvas_1(bilevel);
    unsigned seed = 12345;
    const auto next = [&seed](int low, int high) {
        seed = seed * 1103515245u + 12345u;
        return low + static_cast<int>((seed >> 16) % static_cast<unsigned>(high - low + 1));
    };
    for (int i = 0; i < 300; ++i) {
        const Point from{next(-5, kWidth + 4), next(-3, kHeight + 2)};
        Point to{next(-5, kWidth + 4), next(-3, kHeight + 2)};
        if (i % 2 == 0)
            to.y = from.y;  // horizontal
        else
            to.x = from.x;  // vertical
        canvas_24.MoveTo(from.x, from.y);
        canvas_1.MoveTo(from.x, from.y);
        canvas_24.LineTo(to.x, to.y);
        canvas_1.LineTo(to.x, to.y);
        ASSERT_EQ(bilevel, Bilevel(bitmap)) << "line " << i;
        if (i % 50 == 49) {  // start again from white so that later lines still count
            bitmap = Bitmap(kWidth, kHeight);
            bilevel = Bilevel(kWidth, kHeight);
        }
    }

    const std::vector<ColumnRun> runs{{-3, 5}, {4, 3}, {7, 1}, {9, 0}, {15, 9}, {33, 10}, {50, 2}};
    for (const auto& [y_from, y_to] : std::vector<std::pair<int, int>>{{2, 5}, {-4, 1}, {7, 20}}) {
        bitmap.BlackColumns(y_from, y_to, runs);
        bilevel.BlackColumns(y_from, y_to, runs);
        EXPECT_EQ(bilevel, Bilevel(bitmap)) << y_from << ".." << y_to;
    }
    EXPECT_FALSE(bilevel.IsWhite(0, 0));
    EXPECT_TRUE(bilevel.IsWhite(2, 6));
    EXPECT_FALSE(bilevel.IsWhite(36, 8));
}

constexpr int kFramePixels = 736;
constexpr int kChevronPixels = 20 * 200;

TEST(Picture, ZerosGiveTwentyFiveNarrowBars)
{
    const Bitmap picture = DrawPicture(BuildBarPattern("0", "0", "0"));
    EXPECT_EQ(picture.Width(), 280);
    EXPECT_EQ(picture.Height(), 140);
    EXPECT_EQ(BlackPixels(picture).size(), std::size_t{kFramePixels + kChevronPixels + 25 * 150});
}

TEST(Picture, AllOnesGiveTwentyFourWideBarsAndANarrowLastOne)
{
    const Bitmap picture = DrawPicture(BuildBarPattern("255", "255", "255"));
    EXPECT_EQ(BlackPixels(picture).size(),
              std::size_t{kFramePixels + kChevronPixels + 24 * 300 + 150});
    EXPECT_TRUE(picture.IsBlack(247, 30));   // bar 24 wide
    EXPECT_FALSE(picture.IsBlack(254, 30));  // bar 25 narrow
}

struct Probe {
    int x;
    int y;
    bool black;
};

class ProbePixel : public ::testing::TestWithParam<Probe> {};

TEST_P(ProbePixel, HasItsColourInThePictureOfZeros)
{
    const Bitmap picture = DrawPicture(BarPattern{});
    const Probe& p = GetParam();
    EXPECT_EQ(picture.Pixel(p.x, p.y), p.black ? kBlack : kWhite) << p.x << "," << p.y;
}

INSTANTIATE_TEST_SUITE_P(
    Edges, ProbePixel,
    ::testing::Values(
        // Bracket sides differ by one row.
        Probe{0, 10, true}, Probe{279, 10, false}, Probe{0, 60, true}, Probe{279, 60, false},
        Probe{279, 9, true}, Probe{279, 61, true}, Probe{0, 0, true}, Probe{279, 0, true},
        Probe{0, 139, true}, Probe{279, 139, true}, Probe{0, 11, false}, Probe{0, 59, false},
        // The chevron's tip and right end.
        Probe{40, 100, true}, Probe{40, 99, false}, Probe{40, 101, false}, Probe{41, 101, true},
        Probe{248, 91, true}, Probe{249, 91, false}, Probe{249, 110, true}, Probe{249, 109, false},
        Probe{49, 91, true}, Probe{48, 91, false}, Probe{50, 110, true}, Probe{49, 110, false},
        // Bar rows and widths.
        Probe{35, 10, true}, Probe{35, 59, true}, Probe{35, 9, false}, Probe{35, 60, false},
        Probe{37, 30, true}, Probe{38, 30, false}, Probe{253, 30, true}, Probe{254, 30, false}));

TEST(Picture, MatchesThePixelTableForEveryBarValueAtEveryPosition)
{
    // Each position wide alone, then everything wide, and patterns with unusual values.
    std::vector<BarPattern> patterns;
    for (std::size_t i = 0; i < 24; ++i) {
        BarPattern p{};
        p[i] = i % 2 ? -1 : 7;
        patterns.push_back(p);
    }
    patterns.push_back(BuildBarPattern("$7FFFFFFF", "-2147483648", "1000"));
    patterns.push_back(BuildBarPattern("1", "2", "3"));
    for (const BarPattern& pattern : patterns) {
        const Bitmap picture = DrawPicture(pattern);
        ASSERT_EQ(DrawBilevelPicture(pattern), Bilevel(picture));
        for (int y = 0; y < 140; ++y)
            for (int x = 0; x < 280; ++x)
                ASSERT_EQ(picture.IsBlack(x, y), test::ExpectedBlack(pattern, x, y))
                    << "(" << x << ", " << y << ")";
        for (int y = 0; y < 140; ++y)
            for (int x = 0; x < 280; ++x)
                ASSERT_TRUE(picture.Pixel(x, y) == kBlack || picture.Pixel(x, y) == kWhite);
    }
}

TEST(Picture, EachDrawStartsFromWhite)
{
    const Bitmap wide = DrawPicture(BuildBarPattern("255", "255", "255"));
    const Bitmap narrow = DrawPicture(BarPattern{});
    EXPECT_NE(wide, narrow);
    EXPECT_EQ(narrow, DrawPicture(BarPattern{}));
}

}  // namespace
}  // namespace velmora
