// SPDX-License-Identifier: MIT
// The raster layer's line rule and the barcode picture, pixel by pixel.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "barcode/drawing.h"
#include "barcode/numberentry.h"
#include "barcode/raster.h"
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
    Point end;
};

class LineRule : public ::testing::TestWithParam<LineCase> {};

// A line sets its start pixel and every pixel before its end point; the end point becomes the
// current position; a move sets nothing; pixels outside the bitmap are clipped.
TEST_P(LineRule, SetsStartButNotEnd)
{
    Bitmap bitmap(6, 6);
    Canvas canvas(bitmap);
    for (const auto& [line, p] : GetParam().steps) {
        if (line)
            canvas.LineTo(p.x, p.y);
        else
            canvas.MoveTo(p.x, p.y);
    }
    EXPECT_EQ(BlackPixels(bitmap), GetParam().black);
    EXPECT_EQ(canvas.PenPos(), GetParam().end);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineRule,
    ::testing::Values(
        LineCase{"right", {{false, {1, 1}}, {true, {4, 1}}}, {{1, 1}, {2, 1}, {3, 1}}, {4, 1}},
        LineCase{"left", {{false, {4, 1}}, {true, {1, 1}}}, {{4, 1}, {3, 1}, {2, 1}}, {1, 1}},
        LineCase{"down", {{false, {2, 0}}, {true, {2, 3}}}, {{2, 0}, {2, 1}, {2, 2}}, {2, 3}},
        LineCase{"up", {{false, {2, 3}}, {true, {2, 0}}}, {{2, 3}, {2, 2}, {2, 1}}, {2, 0}},
        LineCase{"chain sets the corner",
                 {{false, {0, 2}}, {true, {0, 0}}, {true, {2, 0}}},
                 {{0, 2}, {0, 1}, {0, 0}, {1, 0}},
                 {2, 0}},
        LineCase{"no length", {{false, {3, 3}}, {true, {3, 3}}}, {}, {3, 3}},
        LineCase{"move only", {{false, {3, 3}}}, {}, {3, 3}},
        LineCase{"clipped", {{false, {-2, 5}}, {true, {9, 5}}},
                 {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}, {9, 5}},
        LineCase{"outside", {{false, {0, -1}}, {true, {5, -1}}, {true, {5, -9}}}, {}, {5, -9}},
        LineCase{"diagonal", {{false, {0, 0}}, {true, {3, 3}}}, {{0, 0}, {1, 1}, {2, 2}}, {3, 3}}),
    [](const auto& test_info) {
        std::string name = test_info.param.name;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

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
