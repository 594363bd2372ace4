// SPDX-License-Identifier: MIT
#include "engine/barcode/barreader.h"

#include <cstddef>
#include <string>
#include <vector>

#include "engine/barcode/drawing.h"
#include "engine/barcode/scaling.h"

namespace velmora {
namespace {

// Bar 1 starts at column 35 and bar 25 at 35 + 9 * 24 = 251.
int BarColumn(int bar) noexcept  // bar 1..25
{
    return kFirstBarX + kBarPitch * (bar - 1);
}

template <typename... Arguments>
[[noreturn]] void Fail(Reason reason, const Arguments&... arguments)
{
    throw NotABarcodePicture(DescribeWith(reason, arguments...));
}

// Which pixels of the 280 x 140 picture are dark, worked out once; for a picture at scale N, from
// the top-left pixel of each N x N block, after checking that the whole block agrees with it.
class DarkMap {
public:
    // Reads one pixel a block, stepping 3 * scale bytes along the row. The map must be full before
    // CheckBlocks runs, since that compares the picture with it; at scale 1 a block is a single
    // pixel and there is nothing to compare.
    DarkMap(const Bitmap& picture, int scale)
        : dark_(static_cast<std::size_t>(kPictureWidth * kPictureHeight))
    {
        for (int y = 0; y < kPictureHeight; ++y) {
            const std::uint8_t* row = picture.Row(y * scale);
            for (int x = 0; x < kPictureWidth; ++x, row += 3 * scale)
                dark_[Index(x, y)] = IsDark({row[0], row[1], row[2]});
        }
        if (scale > 1)
            CheckBlocks(picture, scale);
    }
    bool operator()(int x, int y) const noexcept { return dark_[Index(x, y)]; }

private:
    static std::size_t Index(int x, int y) noexcept
    {
        return static_cast<std::size_t>(y * kPictureWidth + x);
    }
    void CheckBlocks(const Bitmap& picture, int scale) const
    {
        // Rows are scanned top down, so the pixel reported is the first in reading order, in the
        // coordinates of the enlarged picture. At scale 3, pixel (7, 4) is held against entry (2,
        // 1). Only darkness has to agree: shades may vary inside a block.
        for (int y = 0; y < picture.Height(); ++y) {
            const std::uint8_t* row = picture.Row(y);
            for (int x = 0; x < picture.Width(); ++x, row += 3) {
                if (IsDark({row[0], row[1], row[2]}) != dark_[Index(x / scale, y / scale)])
                    Fail(Reason::kBlockNotUniform, x, y, scale);
            }
        }
    }
    std::vector<bool> dark_;
};

std::string Columns(int count)
{
    return DescribeWith(count == 1 ? Reason::kBlackColumn : Reason::kBlackColumns, count);
}

// Dark columns in a row from the bar's first column on, at most up to the next bar's column.
int RunLength(const DarkMap& dark, int bar, int y)
{
    // Stopping at kBarPitch makes a bar that runs into the next one count 9, which is neither
    // width. It also keeps the reads inside the row: the last column looked at for bar 25 is 259.
    const int first = BarColumn(bar);
    int width = 0;
    while (width < kBarPitch && dark(first + width, y))
        ++width;
    return width;
}

// The top row settles the width and every lower row must repeat it. A dark pixel standing apart in
// the gap after a bar goes unnoticed here and is left to CompareWith.
bool ReadBarWidth(const DarkMap& dark, int bar)
{
    const int width = RunLength(dark, bar, kBarTop);
    if (width != kNarrowBar && width != kWideBar)
        Fail(Reason::kBarWidth, bar, Columns(width), kNarrowBar, kWideBar, kBarTop);
    for (int y = kBarTop + 1; y <= kBarLastRow; ++y) {
        const int row_width = RunLength(dark, bar, y);
        if (row_width != width)
            Fail(Reason::kBarNotEven, bar, Columns(row_width), y, width, kBarTop);
    }
    return width == kWideBar;
}

// Where a missing pixel belongs: the chevron band's rows, or the frame.
std::string_view ElementAt(int y)
{
    // Two answers are enough: ReadBarWidth has already found every bar pixel dark, so a missing
    // one can only be in the band or the frame.
    return Text(y >= kBandTop && y <= kBandLastRow ? Reason::kInChevronBand : Reason::kInFrame);
}

void CompareWith(const DarkMap& dark_map, const Bitmap& expected)
{
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            const bool dark = dark_map(x, y);
            if (dark == expected.IsBlack(x, y))
                continue;
            if (dark)
                Fail(Reason::kExtraBlackPixel, x, y);
            Fail(Reason::kMissingBlackPixel, x, y, ElementAt(y));
        }
    }
}

}  // namespace

std::string BarLetters(const std::array<bool, kBarCount>& wide)
{
    std::string letters;
    for (bool bar : wide)
        letters += bar ? 'W' : 'N';
    return letters;
}

std::string BarReading::Letters() const
{
    return BarLetters(wide);
}

bool IsDark(Color color) noexcept
{
    // The luminance weights times 1000, against 1000 * 255 / 2, keep the test in whole numbers:
    // grey 127 gives 127000 and is dark, grey 128 gives 128000 and is light.
    return 299 * color.red + 587 * color.green + 114 * color.blue < 127500;
}

BarReading ReadBars(const Bitmap& picture)
{
    // The division rounds down, so multiplying back catches widths that are no exact multiple: 600
    // gives scale 2, and 560 is not 600. This has to come before DarkMap, which reads rows and
    // columns on the strength of the scale.
    const int scale = picture.Width() / kPictureWidth;
    if (scale < 1 || scale > kMaxScale || picture.Width() != kPictureWidth * scale ||
        picture.Height() != kPictureHeight * scale)
        Fail(Reason::kPictureSize, picture.Width(), picture.Height(), kPictureWidth, kPictureHeight);

    const DarkMap dark(picture, scale);
    BarReading reading;
    reading.scale = scale;
    BarPattern pattern{};
    for (int bar = 1; bar <= kBarCount; ++bar) {
        const auto index = static_cast<std::size_t>(bar - 1);
        reading.wide[index] = ReadBarWidth(dark, bar);
        pattern[index] = reading.wide[index] ? 1 : 0;
    }
    // DrawPicture would draw a wide bar 25 without complaint and the comparison would then pass,
    // so it is refused here.
    if (reading.wide[kBarCount - 1])
        Fail(Reason::kClosingBarWide, kBarCount);
    CompareWith(dark, DrawPicture(pattern));

    for (std::size_t group = 0; group < 3; ++group) {
        int number = 0;
        // Each bar doubles the number and adds its bit: NNNNNWNW gives 5. The groups use bars 1 to
        // 24; bar 25 carries no bit.
        for (std::size_t bit = 0; bit < kGroupSize; ++bit)
            number = 2 * number + (reading.wide[group * kGroupSize + bit] ? 1 : 0);
        reading.numbers[group] = number;
    }
    return reading;
}

}  // namespace velmora
