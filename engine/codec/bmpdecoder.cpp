// SPDX-License-Identifier: MIT
#include "engine/codec/bmpdecoder.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <string>

namespace velmora {
namespace {

// Decoding has two stages: ReadLayout turns the headers into a Layout or throws, then DecodeBmp
// walks the stored rows guided by that Layout. Header fields go through Reader::U, which checks
// bounds on each read. Palette entries and pixels are read through plain pointers instead, which
// relies on ReadLayout having shown that the colour table and all rows fit in the input. What
// remains to be checked during the pixel stage is each colour index against the palette count.
constexpr std::size_t kFileHeaderSize = 14;

template <typename... Arguments>
[[noreturn]] void Fail(Reason reason, const Arguments&... arguments)
{
    throw BmpFormatError(DescribeWith(reason, arguments...));
}

[[noreturn]] void FailTruncated()
{
    Fail(Reason::kBmpTruncated);
}

// Little-endian reads inside the input; any read past its end means a truncated file.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) noexcept : bytes_(bytes) {}

    std::uint32_t U(std::size_t offset, int size) const
    {
        // The offset is compared first so that the subtraction cannot wrap. With 20 bytes of
        // input, U(18, 4) finds 2 left and throws.
        if (offset > bytes_.size() || bytes_.size() - offset < static_cast<std::size_t>(size))
            FailTruncated();
        std::uint32_t value = 0;
        // Runs from the last byte to the first, so the byte at offset ends up lowest: 36 00 00 00
        // gives 54.
        for (int i = size - 1; i >= 0; --i)
            value = (value << 8) | bytes_[offset + static_cast<std::size_t>(i)];
        return value;
    }
    std::int32_t S32(std::size_t offset) const { return static_cast<std::int32_t>(U(offset, 4)); }
    std::size_t Size() const noexcept { return bytes_.size(); }
    // Unchecked, unlike U: the caller must already know that the bytes it will read lie inside the
    // input.
    const std::uint8_t* At(std::size_t offset) const noexcept { return bytes_.data() + offset; }

private:
    std::span<const std::uint8_t> bytes_;
};

// One colour channel under a mask: where it sits and how to scale it to 0-255.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;

    static Channel Of(std::uint32_t mask)
    {
        Channel channel;
        if (mask == 0)
            return channel;
        channel.mask = mask;
        channel.shift = std::countr_zero(mask);
        const std::uint32_t bits = mask >> channel.shift;
        // Accepts only one unbroken run of ones, which shares no bit with itself plus one: 0x1F &
        // 0x20 is 0. A mask with a gap such as binary 101 gives 101 & 110 = 100 and is refused.
        if ((bits & (bits + 1)) != 0)
            Fail(Reason::kBmpBadMasks);
        channel.max = bits;
        return channel;
    }
    std::uint8_t Value(std::uint32_t pixel) const noexcept
    {
        // A zero mask leaves max at 0: the channel reads as 0 and the division below is never
        // reached.
        if (max == 0)
            return 0;
        // Held in 64 bits because raw * 255 can exceed 32 bits when the mask is wide.
        const std::uint64_t raw = (pixel & mask) >> shift;
        // Adding max / 2 rounds to the nearest value: in a five-bit channel, raw 16 gives (4080 +
        // 15) / 31 = 132.
        return static_cast<std::uint8_t>((raw * 255 + max / 2) / max);
    }
};

struct Layout {
    std::int64_t width = 0;
    std::int64_t height = 0;  // positive
    bool top_down = false;
    int bits = 0;
    bool masked = false;
    std::array<Channel, 3> channels{};  // blue, green, red
    std::size_t palette_offset = 0;
    std::size_t palette_entry_size = 4;
    std::size_t palette_count = 0;
    std::size_t pixel_offset = 0;
    std::size_t row_size = 0;
};

void ReadMasks(const Reader& in, std::size_t offset, Layout& layout)
{
    const std::uint32_t red = in.U(offset, 4);
    const std::uint32_t green = in.U(offset + 4, 4);
    const std::uint32_t blue = in.U(offset + 8, 4);
    // The file lists red first; the array is turned round to match the member order of Color, on
    // which PixelAt depends.
    layout.channels = {Channel::Of(blue), Channel::Of(green), Channel::Of(red)};
}

// The masks sit right after the first 40 bytes of the information header: inside a longer header,
// or just after a 40-byte one.
void CheckCompression(std::uint32_t compression, Layout& layout, const Reader& in)
{
    if (compression == 0)
        return;
    // Masks at another bit depth fall through to the last Fail.
    if (compression == 3 && layout.bits == 32) {
        layout.masked = true;
        ReadMasks(in, kFileHeaderSize + 40, layout);
        return;
    }
    if (compression == 1 || compression == 2)
        Fail(Reason::kBmpRunLength);
    if (compression == 4 || compression == 5)
        Fail(Reason::kBmpEmbedded);
    Fail(Reason::kBmpCompression, compression);
}

Layout ReadLayout(const Reader& in)
{
    // The size test comes first so that an empty or one-byte input is reported as no BMP rather
    // than as truncated.
    if (in.Size() < 2 || in.U(0, 2) != 0x4D42)
        Fail(Reason::kNotBmp);
    Layout layout;
    const std::uint32_t pixel_offset = in.U(10, 4);
    const std::uint32_t header_size = in.U(14, 4);
    std::int64_t raw_height = 0;
    std::uint32_t planes = 0;
    std::uint32_t colours_used = 0;
    if (header_size == 12) {
        // The 12-byte header holds unsigned 16-bit sides, so its rows are always bottom-up. It has
        // no colour count either: colours_used stays 0 and the palette is taken as full.
        layout.width = in.U(18, 2);
        raw_height = in.U(20, 2);
        planes = in.U(22, 2);
        layout.bits = static_cast<int>(in.U(24, 2));
        layout.palette_entry_size = 3;
    } else if (header_size == 40 || header_size == 52 || header_size == 56 ||
               header_size == 108 || header_size == 124) {
        if (in.Size() < kFileHeaderSize + header_size)
            FailTruncated();
        layout.width = in.S32(18);
        raw_height = in.S32(22);
        planes = in.U(26, 2);
        layout.bits = static_cast<int>(in.U(28, 2));
        colours_used = in.U(46, 4);
    } else {
        Fail(Reason::kBmpHeaderNotSupported, header_size);
    }
    if (planes != 1)
        Fail(Reason::kBmpPlanes, planes);
    if (layout.bits != 1 && layout.bits != 4 && layout.bits != 8 && layout.bits != 24 &&
        layout.bits != 32)
        Fail(Reason::kBmpBitCount, layout.bits);
    if (header_size != 12)
        CheckCompression(in.U(30, 4), layout, in);

    // The height is held in 64 bits, so negating even -2147483648 does not overflow.
    layout.top_down = raw_height < 0;
    layout.height = raw_height < 0 ? -raw_height : raw_height;
    if (layout.width <= 0 || layout.height <= 0)
        Fail(Reason::kBmpDimensions, layout.width, raw_height);
    if (layout.width > Bitmap::kMaxSide || layout.height > Bitmap::kMaxSide ||
        layout.width * layout.height > kMaxDecodedPixels)
        Fail(Reason::kPictureTooLarge, layout.width, layout.height);

    std::size_t tables_end = kFileHeaderSize + header_size;
    if (layout.masked && header_size == 40)
        tables_end += 12;  // the three masks follow the short header
    if (layout.bits <= 8) {
        if (colours_used > 256)
            Fail(Reason::kBmpPalette, colours_used);
        const std::size_t full = std::size_t{1} << layout.bits;
        // A count of 0 means the full table, 16 entries at 4 bits. A shorter table is accepted,
        // which is why PaletteColor must test each index.
        layout.palette_count = colours_used == 0 ? full : colours_used;
        layout.palette_offset = tables_end;
        tables_end += layout.palette_count * layout.palette_entry_size;
        if (tables_end > in.Size())
            FailTruncated();
    }

    // Rounds the row's bits up to whole 32-bit units: 3 pixels of 24 bits give (72 + 31) / 32 * 4
    // = 12 bytes.
    layout.row_size =
        static_cast<std::size_t>((layout.width * layout.bits + 31) / 32 * 4);
    layout.pixel_offset = pixel_offset;
    // The pixels may start later than the tables end, leaving a gap, but may not overlap them.
    if (pixel_offset < tables_end)
        Fail(Reason::kBmpPixelOffset, pixel_offset);
    const std::size_t pixel_bytes = layout.row_size * static_cast<std::size_t>(layout.height);
    if (pixel_offset > in.Size() || in.Size() - pixel_offset < pixel_bytes)
        FailTruncated();
    return layout;
}

Color PaletteColor(const Reader& in, const Layout& layout, std::uint32_t index)
{
    if (index >= layout.palette_count)
        Fail(Reason::kBmpColourIndex, index);
    const std::uint8_t* entry = in.At(layout.palette_offset + index * layout.palette_entry_size);
    // The fourth byte of a four-byte entry is ignored.
    return {entry[0], entry[1], entry[2]};
}

Color PixelAt(const Reader& in, const Layout& layout, const std::uint8_t* row, std::int64_t x)
{
    const auto i = static_cast<std::size_t>(x);
    switch (layout.bits) {
    case 1:
        // The leftmost pixel is the highest bit: x = 10 reads row[1] shifted right by 5.
        return PaletteColor(in, layout, (row[i / 8] >> (7 - i % 8)) & 1u);
    case 4:
        // An even column takes the high half of its byte, an odd one the low half.
        return PaletteColor(in, layout, (row[i / 2] >> (i % 2 == 0 ? 4 : 0)) & 0xFu);
    case 8:
        return PaletteColor(in, layout, row[i]);
    case 24:
        return {row[3 * i], row[3 * i + 1], row[3 * i + 2]};
    // This is the 32-bit case, as ReadLayout lets no other depth through.
    default: {
        const std::uint8_t* p = row + 4 * i;
        if (!layout.masked)
            return {p[0], p[1], p[2]};
        // Assembled byte by byte so that the masks apply alike whatever the byte order of the
        // machine.
        const std::uint32_t pixel = static_cast<std::uint32_t>(p[0]) |
                                    static_cast<std::uint32_t>(p[1]) << 8 |
                                    static_cast<std::uint32_t>(p[2]) << 16 |
                                    static_cast<std::uint32_t>(p[3]) << 24;
        return {layout.channels[0].Value(pixel), layout.channels[1].Value(pixel),
                layout.channels[2].Value(pixel)};
    }
    }
}

}  // namespace

bool HasBmpSignature(std::span<const std::uint8_t> bytes) noexcept
{
    return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
}

Bitmap DecodeBmp(std::span<const std::uint8_t> bytes)
{
    const Reader in(bytes);
    const Layout layout = ReadLayout(in);
    // The casts lose nothing, since ReadLayout holds both sides to 1..kMaxSide.
    Bitmap bitmap(static_cast<int>(layout.width), static_cast<int>(layout.height));
    for (std::int64_t stored = 0; stored < layout.height; ++stored) {
        const std::uint8_t* row =
            in.At(layout.pixel_offset + static_cast<std::size_t>(stored) * layout.row_size);
        // In a bottom-up file of height 3, stored row 0 becomes y = 2.
        const auto y = static_cast<int>(layout.top_down ? stored : layout.height - 1 - stored);
        // Copies the pixel bytes only, so whatever the file holds in its row padding does not
        // enter the bitmap.
        if (layout.bits == 24) {  // stored as the bitmap stores it
            std::memcpy(bitmap.Row(y), row, static_cast<std::size_t>(layout.width) * 3);
            continue;
        }
        for (std::int64_t x = 0; x < layout.width; ++x)
            bitmap.SetPixel(static_cast<int>(x), y, PixelAt(in, layout, row, x));
    }
    return bitmap;
}

}  // namespace velmora
