// SPDX-License-Identifier: MIT
#include "tests/picture_oracle.h"

#include <fstream>
#include <iterator>

namespace velmora::test {
namespace {

// Decides from fixed coordinate ranges, both ends included, whether a pixel is black, and builds
// the 24-bit BMP file that such pixels must give. ExpectedBmpFile writes the headers field by
// field, then asks ExpectedBlack about one pixel after another. Reading a file from disk stands
// apart and serves tests that compare stored pictures.
bool InRange(int v, int low, int high)
{
    return v >= low && v <= high;
}

void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    // Low byte first whatever the host's order: 280 in four bytes gives 18 01 00 00.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

bool ExpectedBlack(const BarPattern& pattern, int x, int y)
{
    // Top bracket: left side rows 0-10, top row, right side rows 0-9.
    if ((x == 0 && InRange(y, 0, 10)) || y == 0 || (x == 279 && InRange(y, 0, 9)))
        return true;
    // Bottom bracket: left side rows 60-139, bottom row, right side rows 61-139.
    if ((x == 0 && InRange(y, 60, 139)) || y == 139 || (x == 279 && InRange(y, 61, 139)))
        return true;
    // Chevron band, 200 pixels a row.
    if (InRange(y, 91, 100) && InRange(x, 140 - y, 339 - y))
        return true;
    // The lower half leans back the other way: row 100 covers 40 to 239, row 101 covers 41 to 240.
    if (InRange(y, 101, 110) && InRange(x, y - 60, y + 139))
        return true;
    // Bars.
    if (InRange(y, 10, 59)) {
        for (int i = 1; i <= 25; ++i) {
            // Bars start 9 pixels apart, 3 wide for a 0 and 6 wide otherwise: the first covers 35
            // to 37 or 35 to 40.
            const int last = pattern[static_cast<std::size_t>(i - 1)] == 0 ? 28 + 9 * i : 31 + 9 * i;
            if (InRange(x, 26 + 9 * i, last))
                return true;
        }
    }
    return false;
}

std::vector<std::uint8_t> ExpectedBmpFile(const BarPattern& pattern)
{
    std::vector<std::uint8_t> file = {'B', 'M'};
    // 54 bytes of headers plus 280 x 3 x 140 = 117600 bytes of pixels.
    PutLe(file, 117654, 4);
    PutLe(file, 0, 4);
    PutLe(file, 54, 4);
    for (std::uint32_t field : {40u, 280u, 140u})
        PutLe(file, field, 4);
    PutLe(file, 1, 2);
    PutLe(file, 24, 2);
    for (std::uint32_t field : {0u, 117600u, 0u, 0u, 0u, 0u})
        PutLe(file, field, 4);
    // A positive height means the bottom row comes first. A row is 840 bytes, a multiple of 4, so
    // it needs no padding.
    for (int y = 139; y >= 0; --y) {
        for (int x = 0; x < 280; ++x) {
            const std::uint8_t v = ExpectedBlack(pattern, x, y) ? 0x00 : 0xFF;
            file.insert(file.end(), {v, v, v});
        }
    }
    return file;
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace velmora::test
