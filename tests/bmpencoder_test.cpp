// SPDX-License-Identifier: MIT
// The BMP file image: header fields, row order, padding, and a byte-exact reference file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/barcode/drawing.h"
#include "engine/barcode/numberentry.h"
#include "engine/codec/bmpencoder.h"
#include "tests/picture_oracle.h"

namespace velmora {
namespace {

std::uint32_t Le(const std::vector<std::uint8_t>& bytes, std::size_t offset, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | bytes[offset + static_cast<std::size_t>(i)];
    return value;
}

struct Field {
    const char* name;
    std::size_t offset;
    int size;
    std::uint32_t value;
};

class HeaderField : public ::testing::TestWithParam<Field> {};

TEST_P(HeaderField, HoldsItsValueForThePicture)
{
    const auto file = EncodeBmp(DrawPicture(BarPattern{}));
    ASSERT_EQ(file.size(), 117654u);
    EXPECT_EQ(Le(file, GetParam().offset, GetParam().size), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, HeaderField,
    ::testing::Values(Field{"bfType", 0, 2, 0x4D42}, Field{"bfSize", 2, 4, 117654},
                      Field{"bfReserved1", 6, 2, 0}, Field{"bfReserved2", 8, 2, 0},
                      Field{"bfOffBits", 10, 4, 54}, Field{"biSize", 14, 4, 40},
                      Field{"biWidth", 18, 4, 280}, Field{"biHeight", 22, 4, 140},
                      Field{"biPlanes", 26, 2, 1}, Field{"biBitCount", 28, 2, 24},
                      Field{"biCompression", 30, 4, 0}, Field{"biSizeImage", 34, 4, 117600},
                      Field{"biXPelsPerMeter", 38, 4, 0}, Field{"biYPelsPerMeter", 42, 4, 0},
                      Field{"biClrUsed", 46, 4, 0}, Field{"biClrImportant", 50, 4, 0}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

TEST(EncodeBmp, WritesRowsBottomUpInBlueGreenRedOrder)
{
    Bitmap bitmap(2, 2);
    bitmap.SetPixel(0, 0, Color{1, 2, 3});     // top left
    bitmap.SetPixel(1, 1, Color{4, 5, 6});     // bottom right
    const auto file = EncodeBmp(bitmap);
    const std::vector<std::uint8_t> rows(file.begin() + 54, file.end());
    // Row size 6 rounded up to 8: two zero bytes of padding a row.
    EXPECT_EQ(rows, (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 4, 5, 6, 0, 0,  //
                                               1, 2, 3, 0xFF, 0xFF, 0xFF, 0, 0}));
    EXPECT_EQ(Le(file, 2, 4), 54u + 16u);
    EXPECT_EQ(Le(file, 34, 4), 16u);
}

TEST(EncodeBmp, MovingTheBitmapGivesTheSameBytes)
{
    Bitmap picture = DrawPicture(BuildBarPattern("1", "2", "3"));
    const auto copied = EncodeBmp(picture);
    const auto moved = EncodeBmp(std::move(picture));
    EXPECT_EQ(copied, moved);
}

// The reference file was written once by the program and checked against the pixel table; it
// guards the exact bytes of a saved picture.
TEST(EncodeBmp, MatchesTheReferenceFileAndThePixelTable)
{
    const BarPattern pattern = BuildBarPattern("1", "2", "3");
    const auto file = EncodeBmp(DrawPicture(pattern));
    EXPECT_EQ(file, test::ReadFileBytes(VELMORA_TESTDATA_DIR "/picture_1_2_3.bmp"));
    EXPECT_EQ(file, test::ExpectedBmpFile(pattern));
    // The frame's top and bottom rows are black across the whole width.
    for (std::size_t i = 0; i < 840; ++i) {
        ASSERT_EQ(file[54 + i], 0);
        ASSERT_EQ(file[file.size() - 840 + i], 0);
    }
}

}  // namespace
}  // namespace velmora
