// SPDX-License-Identifier: MIT
#include "engine/barcode/barreader.h"

#include <cstddef>
#include <string>
#include <vector>

#include "engine/barcode/drawing.h"
#include "engine/barcode/scaling.h"

namespace velmora {
namespace {

int BarColumn(int bar) noexcept  // bar 1..25
{
    return kFirstBarX + kBarPitch * (bar - 1);
}

[[noreturn]] void Fail(const std::string& reason)
{
    throw ENotAPicture(reason);
}

std::string At(int x, int y);

// Which pixels of the 280 x 140 picture are dark, worked out once; for a picture at scale N, from
// the top-left pixel of each N x N block, after checking that the whole block agrees with it.
class DarkMap {
public:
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
        for (int y = 0; y < picture.Height(); ++y) {
            const std::uint8_t* row = picture.Row(y);
            for (int x = 0; x < picture.Width(); ++x, row += 3) {
                if (IsDark({row[0], row[1], row[2]}) != dark_[Index(x / scale, y / scale)])
                    throw ENotAPicture("pixel " + At(x, y) + " différent du reste de son bloc de " +
                                       std::to_string(scale) + " × " + std::to_string(scale) +
                                       " pixels");
            }
        }
    }
    std::vector<bool> dark_;
};

std::string At(int x, int y)
{
    std::string at = "(";
    at += std::to_string(x);
    at += ", ";
    at += std::to_string(y);
    at += ')';
    return at;
}

std::string Columns(int count)
{
    return std::to_string(count) + (count > 1 ? " colonnes noires" : " colonne noire");
}

// Dark columns in a row from the bar's first column on, at most up to the next bar's column.
int RunLength(const DarkMap& dark, int bar, int y)
{
    const int first = BarColumn(bar);
    int width = 0;
    while (width < kBarPitch && dark(first + width, y))
        ++width;
    return width;
}

bool ReadBarWidth(const DarkMap& dark, int bar)
{
    const std::string name = "la barre " + std::to_string(bar);
    const int width = RunLength(dark, bar, kBarTop);
    if (width != kNarrowBar && width != kWideBar)
        Fail(name + " a " + Columns(width) + " au lieu de 3 ou 6 (ligne " +
             std::to_string(kBarTop) + ")");
    for (int y = kBarTop + 1; y <= kBarLastRow; ++y) {
        const int row_width = RunLength(dark, bar, y);
        if (row_width != width)
            Fail(name + " n'a pas la même largeur partout : " + Columns(row_width) +
                 " à la ligne " + std::to_string(y) + ", " + std::to_string(width) +
                 " à la ligne " + std::to_string(kBarTop));
    }
    return width == kWideBar;
}

std::string ElementAt(int y)
{
    return y >= 91 && y <= 110 ? "la bande en chevrons" : "le cadre";
}

void CompareWith(const DarkMap& dark_map, const Bitmap& expected)
{
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            const bool dark = dark_map(x, y);
            if (dark == expected.IsBlack(x, y))
                continue;
            if (dark)
                Fail("pixel noir en trop en " + At(x, y));
            Fail("pixel noir manquant en " + At(x, y) + " dans " + ElementAt(y));
        }
    }
}

}  // namespace

std::string BarReading::Letters() const
{
    std::string letters;
    for (bool bar : wide)
        letters += bar ? 'W' : 'N';
    return letters;
}

bool IsDark(Color color) noexcept
{
    return 299 * color.red + 587 * color.green + 114 * color.blue < 127500;
}

BarReading ReadBars(const Bitmap& picture)
{
    const int scale = picture.Width() / kPictureWidth;
    if (scale < 1 || scale > kMaxScale || picture.Width() != kPictureWidth * scale ||
        picture.Height() != kPictureHeight * scale)
        Fail("taille " + std::to_string(picture.Width()) + " × " +
             std::to_string(picture.Height()) + " au lieu de 280 × 140 ou d'un multiple entier");

    const DarkMap dark(picture, scale);
    BarReading reading;
    reading.scale = scale;
    BarPattern pattern{};
    for (int bar = 1; bar <= kBarCount; ++bar) {
        const auto index = static_cast<std::size_t>(bar - 1);
        reading.wide[index] = ReadBarWidth(dark, bar);
        pattern[index] = reading.wide[index] ? 1 : 0;
    }
    if (reading.wide[kBarCount - 1])
        Fail("la barre 25 est large alors qu'elle est toujours étroite");
    CompareWith(dark, DrawPicture(pattern));

    for (std::size_t group = 0; group < 3; ++group) {
        int number = 0;
        for (std::size_t bit = 0; bit < kGroupSize; ++bit)
            number = 2 * number + (reading.wide[group * kGroupSize + bit] ? 1 : 0);
        reading.numbers[group] = number;
    }
    return reading;
}

}  // namespace velmora
