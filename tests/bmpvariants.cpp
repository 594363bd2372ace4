// SPDX-License-Identifier: MIT
#include "tests/bmpvariants.h"

#include <algorithm>
#include <stdexcept>

namespace velmora::test {
namespace {

// Writes the low size bytes of value, lowest first, over bytes that must already exist. A negative
// height passed as unsigned keeps its two's complement form: -3 is stored as FD FF FF FF.
void Put(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Collects the distinct colours row by row from the top, and a colour's position becomes its pixel
// index.
std::vector<Color> Palette(const Bitmap& bitmap, int bits)
{
    std::vector<Color> palette;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            if (std::ranges::find(palette, bitmap.Pixel(x, y)) == palette.end())
                palette.push_back(bitmap.Pixel(x, y));
    // A depth of 1 allows 2 colours and a depth of 4 allows 16. One more throws, as its index
    // would spill into the neighbouring pixel's bits.
    if (palette.size() > (std::size_t{1} << bits))
        throw std::invalid_argument("too many colours for the bit depth");
    return palette;
}

// Stores one pixel in the row that starts at byte offset row. Up to 8 bits the colour must be in
// palette, since the search result is used as the index unchecked; above that palette is not read.
void PutPixel(std::vector<std::uint8_t>& out, std::size_t row, int x, const BmpVariant& variant,
              Color color, const std::vector<Color>& palette)
{
    const auto i = static_cast<std::size_t>(x);
    if (variant.bits <= 8) {
        const auto index = static_cast<unsigned>(std::ranges::find(palette, color) - palette.begin());
        const auto per_byte = static_cast<std::size_t>(8 / variant.bits);
        // The leftmost pixel takes the highest bits of its byte. At 4 bits, x = 3 goes to byte 1
        // with shift 8 - 4 × 2 = 0, the low half; at 1 bit, x = 2 gets shift 5.
        const auto shift = static_cast<unsigned>(8 - variant.bits * static_cast<int>(i % per_byte + 1));
        // Pixels sharing a byte are combined with OR, which relies on the buffer starting at zero
        // and on each pixel being written once.
        out[row + i / per_byte] |= static_cast<std::uint8_t>(index << shift);
    } else if (variant.bits == 24) {
        out[row + 3 * i] = color.blue;
        out[row + 3 * i + 1] = color.green;
        out[row + 3 * i + 2] = color.red;
    } else if (variant.masks) {
        out[row + 4 * i] = color.red;  // masks below: red 0xFF, green 0xFF00, blue 0xFF0000
        out[row + 4 * i + 1] = color.green;
        out[row + 4 * i + 2] = color.blue;
    } else {
        out[row + 4 * i] = color.blue;
        out[row + 4 * i + 1] = color.green;
        out[row + 4 * i + 2] = color.red;
        // The fourth byte holds no colour; here it is 0xFF, while the masked layout leaves it
        // zero.
        out[row + 4 * i + 3] = 0xFF;
    }
}

}  // namespace

// Works out the size of every section first, allocates the whole file once, then fills in headers,
// colour table and pixels by offset. Throws std::invalid_argument when the colours do not fit an
// indexed depth.
std::vector<std::uint8_t> EncodeVariant(const Bitmap& bitmap, const BmpVariant& variant)
{
    const bool core = variant.header_size == 12;
    const std::vector<Color> palette =
        variant.bits <= 8 ? Palette(bitmap, variant.bits) : std::vector<Color>{};
    const std::size_t entry = core ? 3 : 4;
    // After a 40-byte header the three masks are an extra 12 bytes. Headers of 108 and 124 bytes
    // already contain them, at the same file offset 54, so they add nothing.
    const std::size_t masks = variant.masks && variant.header_size == 40 ? 12 : 0;
    const auto header = static_cast<std::size_t>(variant.header_size);
    // The core header has no field for the number of colours, so its table is always full: 256 × 3
    // = 768 bytes at 8 bits. The other headers store the count and only the colours used.
    const std::size_t table = core && variant.bits <= 8 ? (std::size_t{1} << variant.bits) * entry
                                                        : palette.size() * entry;
    const std::size_t offset = 14 + header + masks + table;
    // Rows are rounded up to a multiple of 4 bytes. Width 7 at 24 bits gives (168 + 31) / 32 × 4 =
    // 24 bytes, of which 21 hold pixels.
    const std::size_t row_size =
        (static_cast<std::size_t>(bitmap.Width()) * static_cast<std::size_t>(variant.bits) + 31) / 32 * 4;
    // The zero fill supplies row padding, unused table entries and every header field not set
    // below.
    std::vector<std::uint8_t> out(offset + row_size * static_cast<std::size_t>(bitmap.Height()), 0);

    out[0] = 'B';
    out[1] = 'M';
    Put(out, 2, static_cast<std::uint32_t>(out.size()), 4);
    Put(out, 10, static_cast<std::uint32_t>(offset), 4);
    Put(out, 14, static_cast<std::uint32_t>(header), 4);
    const auto height = variant.top_down ? -bitmap.Height() : bitmap.Height();
    // The core header keeps width and height in 2 bytes each, which moves planes and depth to 22
    // and 24 instead of 26 and 28.
    if (core) {
        Put(out, 18, static_cast<std::uint32_t>(bitmap.Width()), 2);
        Put(out, 20, static_cast<std::uint32_t>(height), 2);
        Put(out, 22, 1, 2);
        Put(out, 24, static_cast<std::uint32_t>(variant.bits), 2);
    } else {
        Put(out, 18, static_cast<std::uint32_t>(bitmap.Width()), 4);
        Put(out, 22, static_cast<std::uint32_t>(height), 4);
        Put(out, 26, 1, 2);
        Put(out, 28, static_cast<std::uint32_t>(variant.bits), 2);
        Put(out, 30, variant.masks ? 3 : 0, 4);
        Put(out, 46, static_cast<std::uint32_t>(palette.size()), 4);
        if (variant.masks) {
            Put(out, 54, 0x000000FF, 4);  // red
            Put(out, 58, 0x0000FF00, 4);  // green
            Put(out, 62, 0x00FF0000, 4);  // blue
        }
    }
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const std::size_t at = 14 + header + masks + i * entry;
        out[at] = palette[i].blue;
        out[at + 1] = palette[i].green;
        out[at + 2] = palette[i].red;
    }
    for (int y = 0; y < bitmap.Height(); ++y) {
        // Bottom-up files store the last picture row first: with height 3, y = 0 goes to stored
        // row 2. Top-down files keep the order and mark it by the negative height.
        const int stored = variant.top_down ? y : bitmap.Height() - 1 - y;
        const std::size_t row = offset + static_cast<std::size_t>(stored) * row_size;
        for (int x = 0; x < bitmap.Width(); ++x)
            PutPixel(out, row, x, variant, bitmap.Pixel(x, y), palette);
    }
    return out;
}

}  // namespace velmora::test
