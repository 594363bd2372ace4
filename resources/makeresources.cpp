// SPDX-License-Identifier: MIT
// Writes the program's pictures into a folder, the same bytes on every run:
//
//   live.bmp      the logo: 133 x 36, 8 bits per pixel, a 256-entry palette, uncompressed,
//                 rows bottom-up.
//                 The word "Velmora" in a 5 x 7 pixel lettering drawn three times larger, dark blue
//                 fading to a lighter blue from top to bottom, with a soft shadow and an underline,
//                 on white. The lettering and the underline keep to the top 33 rows.
//   mainicon.ico  the icon: one 32 x 32 image, 4 bits per pixel with the 16-colour palette, fully
//                 opaque (an all-zero mask). The top 30 rows are black in the columns of
//                 kIconBlackColumns and white elsewhere; the bottom 2 rows are white.
//   icons/NxN/apps/velmora.png   the desktop's icon (hicolor theme) at N = 16, 24, 32, 48, 64,
//                 128 and 256: the icon's column pattern on a white card with rounded corners,
//                 transparent outside the card (8-bit grey and alpha, each pixel sampled 4 x 4
//                 times for smooth edges). At 32 pixels the card's inside is the icon's pixels.
//   icons/scalable/apps/velmora.svg   the same card as a scalable picture.
//   velmora.ico   the same card for Windows programs, one icon of seven images: 16, 24, 32 and 48
//                 pixels as 32-bit BGRA bitmaps with their mask, 64, 128 and 256 pixels as
//                 zlib-compressed RGBA PNG (Windows reads PNG images in icons since Vista; as
//                 bitmaps these three would add 85 KB to each program). Same pixels as the PNGs.
//   installer.bmp the picture of the installer's last page: 164 x 314, 24 bits per pixel, rows
//                 bottom-up, the 128-pixel card on a pale blue, 40 pixels from the top.
//
// Usage: velmora-makeresources FOLDER   (folders that are missing are made)
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& out, unsigned value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFFu));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFFu));
}

void Put32(Bytes& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFFu));
}

void Put32BigEndian(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFFu));
}

// A BITMAPFILEHEADER: "BM", the file's size, two reserved words, where the pixels start.
void PutFileHeader(Bytes& out, std::uint32_t pixel_offset, std::uint32_t image_size)
{
    out.push_back('B');
    out.push_back('M');
    Put32(out, pixel_offset + image_size);
    Put32(out, 0);
    Put32(out, pixel_offset);
}

// A BITMAPINFOHEADER without compression and without resolution.
void PutInfoHeader(Bytes& out, int width, int height, unsigned bits, std::uint32_t image_size,
                   std::uint32_t colours)
{
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, bits);
    Put32(out, 0);  // no compression
    Put32(out, image_size);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, colours);
    Put32(out, 0);
}

// ---- The logo -------------------------------------------------------------------------------

constexpr int kLogoWidth = 133;
constexpr int kLogoHeight = 36;
constexpr int kScale = 3;
constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

using Glyph = std::array<std::string_view, kGlyphHeight>;

// V e l m o r a
constexpr std::array<Glyph, 7> kWord{{
    {"X...X", "X...X", "X...X", "X...X", "X...X", ".X.X.", "..X.."},
    {".....", ".....", ".XXX.", "X...X", "XXXXX", "X....", ".XXX."},
    {".XX..", "..X..", "..X..", "..X..", "..X..", "..X..", ".XXX."},
    {".....", ".....", "XX.X.", "X.X.X", "X.X.X", "X.X.X", "X.X.X"},
    {".....", ".....", ".XXX.", "X...X", "X...X", "X...X", ".XXX."},
    {".....", ".....", "X.XX.", "XX..X", "X....", "X....", "X...."},
    {".....", ".....", ".XXX.", "....X", ".XXXX", "X...X", ".XXXX"},
}};

// Palette entries.
constexpr std::uint8_t kBackground = 0;
constexpr std::uint8_t kShadow = 1;
constexpr std::uint8_t kUnderline = 2;
constexpr std::uint8_t kLetterTop = 3;  // kLetterTop + row of the lettering (21 shades)

struct Rgb {
    std::uint8_t red, green, blue;
};

Rgb PaletteEntry(int index)
{
    if (index == kBackground) return {255, 255, 255};
    if (index == kShadow) return {200, 208, 228};
    if (index == kUnderline) return {222, 120, 40};
    const int shade = index - kLetterTop;
    if (shade >= 0 && shade < kGlyphHeight * kScale) {
        // From a deep blue at the top to a brighter blue at the bottom.
        return {static_cast<std::uint8_t>(20 + 2 * shade),
                static_cast<std::uint8_t>(40 + 4 * shade),
                static_cast<std::uint8_t>(120 + 5 * shade)};
    }
    const auto grey = static_cast<std::uint8_t>(index);  // unused entries: a grey ramp
    return {grey, grey, grey};
}

Bytes MakeLogo()
{
    std::vector<std::uint8_t> pixels(kLogoWidth * kLogoHeight, kBackground);  // row 0 = top
    auto at = [&](int x, int y) -> std::uint8_t& {
        return pixels[static_cast<std::size_t>(y * kLogoWidth + x)];
    };

    constexpr int kGap = kScale;  // one glyph pixel between letters
    constexpr int kLetterStep = kGlyphWidth * kScale + kGap;
    constexpr int kWordWidth = static_cast<int>(kWord.size()) * kLetterStep - kGap;
    constexpr int kLeft = (kLogoWidth - kWordWidth) / 2;
    constexpr int kTop = 4;

    // The shadow first, one pixel right and down, then the letters over it.
    for (int pass = 0; pass < 2; ++pass) {
        const int offset = pass == 0 ? 1 : 0;
        for (std::size_t letter = 0; letter < kWord.size(); ++letter) {
            for (int gy = 0; gy < kGlyphHeight; ++gy) {
                for (int gx = 0; gx < kGlyphWidth; ++gx) {
                    if (kWord[letter][static_cast<std::size_t>(gy)][static_cast<std::size_t>(gx)] !=
                        'X')
                        continue;
                    for (int sy = 0; sy < kScale; ++sy) {
                        for (int sx = 0; sx < kScale; ++sx) {
                            const int row = gy * kScale + sy;
                            const int x = kLeft + static_cast<int>(letter) * kLetterStep +
                                          gx * kScale + sx + offset;
                            const int y = kTop + row + offset;
                            at(x, y) =
                                pass == 0 ? kShadow : static_cast<std::uint8_t>(kLetterTop + row);
                        }
                    }
                }
            }
        }
    }
    // The underline, two rows, the width of the word.
    for (int y = kTop + kGlyphHeight * kScale + 4; y < kTop + kGlyphHeight * kScale + 6; ++y)
        for (int x = kLeft; x < kLeft + kWordWidth; ++x) at(x, y) = kUnderline;

    constexpr int kRowSize = (kLogoWidth + 3) / 4 * 4;
    constexpr std::uint32_t kImageSize = kRowSize * kLogoHeight;
    constexpr std::uint32_t kOffset = 14 + 40 + 256 * 4;

    Bytes out;
    PutFileHeader(out, kOffset, kImageSize);
    PutInfoHeader(out, kLogoWidth, kLogoHeight, 8, kImageSize, 256);
    for (int index = 0; index < 256; ++index) {
        const Rgb colour = PaletteEntry(index);
        out.insert(out.end(), {colour.blue, colour.green, colour.red, 0});
    }
    for (int y = kLogoHeight - 1; y >= 0; --y) {
        for (int x = 0; x < kLogoWidth; ++x) out.push_back(at(x, y));
        for (int pad = kLogoWidth; pad < kRowSize; ++pad) out.push_back(0);
    }
    return out;
}

// ---- The icon -------------------------------------------------------------------------------

constexpr int kIconSide = 32;
constexpr int kIconStripedRows = 30;
constexpr std::array<int, 15> kIconBlackColumns{0,  1,  5,  8,  9,  12, 15, 16,
                                                19, 21, 23, 26, 27, 30, 31};

bool IconIsBlack(int x, int y)
{
    if (y >= kIconStripedRows) return false;
    for (int column : kIconBlackColumns)
        if (column == x) return true;
    return false;
}

// The standard 16-colour palette; black is entry 0 and white entry 15.
constexpr std::array<Rgb, 16> kIconPalette{{
    // clang-format off
    {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0},
    {0, 0, 128}, {128, 0, 128}, {0, 128, 128}, {128, 128, 128},
    {192, 192, 192}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0},
    {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
    // clang-format on
}};
constexpr unsigned kIconBlack = 0;
constexpr unsigned kIconWhite = 15;

Bytes MakeIcon()
{
    constexpr int kXorRow = kIconSide / 2;                // 4 bits a pixel
    constexpr int kAndRow = (kIconSide / 8 + 3) / 4 * 4;  // 1 bit a pixel, rows of whole words
    constexpr std::uint32_t kXorSize = kXorRow * kIconSide;
    constexpr std::uint32_t kAndSize = kAndRow * kIconSide;
    constexpr std::uint32_t kImageBytes = 40 + 16 * 4 + kXorSize + kAndSize;

    Bytes out;
    // ICONDIR and its one entry.
    Put16(out, 0);
    Put16(out, 1);  // icon
    Put16(out, 1);  // one image
    out.insert(out.end(), {kIconSide, kIconSide, 16, 0});
    Put16(out, 1);  // planes
    Put16(out, 4);  // bits per pixel
    Put32(out, kImageBytes);
    Put32(out, 6 + 16);
    // The image: its height counts the colour rows and the mask rows.
    PutInfoHeader(out, kIconSide, 2 * kIconSide, 4, kXorSize + kAndSize, 16);
    for (const Rgb& colour : kIconPalette)
        out.insert(out.end(), {colour.blue, colour.green, colour.red, 0});
    for (int y = kIconSide - 1; y >= 0; --y) {
        for (int x = 0; x < kIconSide; x += 2) {
            const unsigned left = IconIsBlack(x, y) ? kIconBlack : kIconWhite;
            const unsigned right = IconIsBlack(x + 1, y) ? kIconBlack : kIconWhite;
            out.push_back(static_cast<std::uint8_t>(left << 4 | right));
        }
    }
    out.insert(out.end(), kAndSize, 0);  // every pixel opaque
    return out;
}

// ---- The desktop icons ------------------------------------------------------------------------

// The card, in units of the icon's 32 pixels: the whole square, corners rounded with this radius.
constexpr double kCardRadius = 4.0;

bool InCard(double x, double y)
{
    // The card is what lies within the radius of the square inset by the radius.
    const double cx = std::clamp(x, kCardRadius, kIconSide - kCardRadius);
    const double cy = std::clamp(y, kCardRadius, kIconSide - kCardRadius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= kCardRadius * kCardRadius;
}

// Grey and alpha of each pixel of the card at side pixels, top row first.
Bytes RenderCard(int side)
{
    constexpr int kSamples = 4;
    Bytes pixels;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            int inside = 0;
            int white = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double ux = (x + (sx + 0.5) / kSamples) * kIconSide / side;
                    const double uy = (y + (sy + 0.5) / kSamples) * kIconSide / side;
                    if (!InCard(ux, uy)) continue;
                    ++inside;
                    if (!IconIsBlack(static_cast<int>(ux), static_cast<int>(uy))) ++white;
                }
            }
            const int grey = inside == 0 ? 0 : (255 * white + inside / 2) / inside;
            const int alpha = (255 * inside + kSamples * kSamples / 2) / (kSamples * kSamples);
            pixels.push_back(static_cast<std::uint8_t>(grey));
            pixels.push_back(static_cast<std::uint8_t>(alpha));
        }
    }
    return pixels;
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

void PutChunk(Bytes& out, std::string_view type, const Bytes& data)
{
    Put32BigEndian(out, static_cast<std::uint32_t>(data.size()));
    Bytes typed(type.begin(), type.end());
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    Put32BigEndian(out, Crc32(typed.data(), typed.size()));
}

// A zlib stream of stored (uncompressed) deflate blocks, which every reader accepts.
Bytes StoredZlib(const Bytes& raw)
{
    Bytes zlib{0x78, 0x01};
    constexpr std::size_t kBlock = 65535;
    std::size_t at = 0;
    do {
        const std::size_t length = std::min(raw.size() - at, kBlock);
        zlib.push_back(at + length == raw.size() ? 1 : 0);  // last block or not, stored
        Put16(zlib, static_cast<unsigned>(length));
        Put16(zlib, ~static_cast<unsigned>(length) & 0xFFFFu);
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                    raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    Put32BigEndian(zlib, b << 16 | a);
    return zlib;
}

// A PNG of side x side pixels of 8-bit channels, top row first: 2 channels are grey and alpha
// (colour type 4), 4 are red, green, blue and alpha (colour type 6). The rows are stored
// uncompressed, or compressed with zlib at its best level.
Bytes MakePng(int side, const Bytes& pixels, int channels, bool compressed)
{
    const auto row = static_cast<std::size_t>(side) * static_cast<std::size_t>(channels);
    Bytes raw;  // each row: filter type 0, then the channels of each pixel
    for (int y = 0; y < side; ++y) {
        raw.push_back(0);
        const auto first = pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row);
        raw.insert(raw.end(), first, first + static_cast<std::ptrdiff_t>(row));
    }
    Bytes header;
    Put32BigEndian(header, static_cast<std::uint32_t>(side));
    Put32BigEndian(header, static_cast<std::uint32_t>(side));
    const std::uint8_t colour_type = channels == 2 ? 4 : 6;
    header.insert(header.end(), {8, colour_type, 0, 0, 0});  // 8 bits, deflate, no interlace

    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(out, "IHDR", header);
    if (compressed) {
        uLongf size = compressBound(static_cast<uLong>(raw.size()));
        Bytes zlib(size);
        if (compress2(zlib.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
            return {};
        zlib.resize(size);
        PutChunk(out, "IDAT", zlib);
    } else {
        PutChunk(out, "IDAT", StoredZlib(raw));
    }
    PutChunk(out, "IEND", {});
    return out;
}

// The desktop's icon: the card in grey and alpha, stored uncompressed.
Bytes MakeIconPng(int side)
{
    return MakePng(side, RenderCard(side), 2, false);
}

// ---- The Windows icon ---------------------------------------------------------------------------

// One image of an .ico file: its side in pixels (1 to 256), its colour depth in bits per pixel and
// its data, a device-independent bitmap (BITMAPINFOHEADER, then the colour rows bottom-up, then the
// 1-bit mask rows) or a PNG file.
struct IcoImage {
    int side;
    unsigned bits;
    Bytes data;
};

// An .ico file: ICONDIR (reserved 0, type 1, the number of images), one 16-byte ICONDIRENTRY per
// image (width and height, 0 meaning 256; palette size 0; reserved 0; planes 1; bits per pixel;
// the size of the data and its offset from the start of the file), then the images' data in the
// order of the entries.
Bytes EncodeIco(const std::vector<IcoImage>& images)
{
    Bytes out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, static_cast<unsigned>(images.size()));
    auto offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (const IcoImage& image : images) {
        const auto side = static_cast<std::uint8_t>(image.side == 256 ? 0 : image.side);
        out.insert(out.end(), {side, side, 0, 0});
        Put16(out, 1);
        Put16(out, image.bits);
        Put32(out, static_cast<std::uint32_t>(image.data.size()));
        Put32(out, offset);
        offset += static_cast<std::uint32_t>(image.data.size());
    }
    for (const IcoImage& image : images) out.insert(out.end(), image.data.begin(), image.data.end());
    return out;
}

// The card in red, green, blue and alpha, top row first.
Bytes RenderCardRgba(int side)
{
    const Bytes grey_alpha = RenderCard(side);
    Bytes rgba;
    for (std::size_t i = 0; i < grey_alpha.size(); i += 2)
        rgba.insert(rgba.end(), {grey_alpha[i], grey_alpha[i], grey_alpha[i], grey_alpha[i + 1]});
    return rgba;
}

// A 32-bit icon bitmap of the card: BGRA rows bottom-up, then the mask (1 for a fully transparent
// pixel) for the programs that ignore the alpha channel.
Bytes MakeIconBitmap(int side)
{
    const Bytes rgba = RenderCardRgba(side);
    const int mask_row = (side + 31) / 32 * 4;
    const auto colour_size = static_cast<std::uint32_t>(side * side * 4);
    const auto mask_size = static_cast<std::uint32_t>(mask_row * side);
    Bytes out;
    PutInfoHeader(out, side, 2 * side, 32, colour_size + mask_size, 0);
    auto at = [&](int x, int y) { return static_cast<std::size_t>((y * side + x) * 4); };
    for (int y = side - 1; y >= 0; --y)
        for (int x = 0; x < side; ++x)
            out.insert(out.end(), {rgba[at(x, y) + 2], rgba[at(x, y) + 1], rgba[at(x, y)], rgba[at(x, y) + 3]});
    for (int y = side - 1; y >= 0; --y) {
        Bytes row(static_cast<std::size_t>(mask_row), 0);
        for (int x = 0; x < side; ++x)
            if (rgba[at(x, y) + 3] == 0)
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// The picture of the installer's last page: the card over a pale blue.
Bytes MakeInstallerPicture()
{
    constexpr int kWidth = 164;
    constexpr int kHeight = 314;
    constexpr int kCardSide = 128;
    constexpr int kCardLeft = (kWidth - kCardSide) / 2;
    constexpr int kCardTop = 40;
    constexpr Rgb kPaleBlue{222, 228, 240};
    constexpr int kRowSize = (kWidth * 3 + 3) / 4 * 4;
    constexpr std::uint32_t kImageSize = kRowSize * kHeight;
    constexpr std::uint32_t kOffset = 14 + 40;

    const Bytes card = RenderCard(kCardSide);  // grey and alpha
    auto channel = [](int background, int grey, int alpha) {
        return static_cast<std::uint8_t>((grey * alpha + background * (255 - alpha) + 127) / 255);
    };
    Bytes out;
    PutFileHeader(out, kOffset, kImageSize);
    PutInfoHeader(out, kWidth, kHeight, 24, kImageSize, 0);
    for (int y = kHeight - 1; y >= 0; --y) {
        for (int x = 0; x < kWidth; ++x) {
            const int cx = x - kCardLeft;
            const int cy = y - kCardTop;
            int grey = 0;
            int alpha = 0;
            if (cx >= 0 && cx < kCardSide && cy >= 0 && cy < kCardSide) {
                const auto at = static_cast<std::size_t>((cy * kCardSide + cx) * 2);
                grey = card[at];
                alpha = card[at + 1];
            }
            out.insert(out.end(), {channel(kPaleBlue.blue, grey, alpha),
                                   channel(kPaleBlue.green, grey, alpha),
                                   channel(kPaleBlue.red, grey, alpha)});
        }
        for (int pad = kWidth * 3; pad < kRowSize; ++pad) out.push_back(0);
    }
    return out;
}

// Images up to this side are bitmaps, larger ones PNG.
constexpr int kLargestIconBitmap = 48;

// The card as SVG, in the icon's 32-unit square.
Bytes MakeIconSvg()
{
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">\n"
        "  <rect width=\"32\" height=\"32\" rx=\"4\" ry=\"4\" fill=\"#ffffff\"/>\n"
        "  <clipPath id=\"card\"><rect width=\"32\" height=\"32\" rx=\"4\" ry=\"4\"/></clipPath>\n"
        "  <g fill=\"#000000\" clip-path=\"url(#card)\">\n";
    for (std::size_t i = 0; i < kIconBlackColumns.size();) {
        // Neighbouring black columns make one bar.
        std::size_t last = i;
        while (last + 1 < kIconBlackColumns.size() &&
               kIconBlackColumns[last + 1] == kIconBlackColumns[last] + 1)
            ++last;
        svg += "    <rect x=\"" + std::to_string(kIconBlackColumns[i]) + "\" width=\"" +
               std::to_string(kIconBlackColumns[last] - kIconBlackColumns[i] + 1) +
               "\" height=\"" + std::to_string(kIconStripedRows) + "\"/>\n";
        i = last + 1;
    }
    svg += "  </g>\n</svg>\n";
    return Bytes(svg.begin(), svg.end());
}

constexpr std::array<int, 7> kDesktopIconSizes{16, 24, 32, 48, 64, 128, 256};

bool WriteFile(const std::string& path, const Bytes& bytes)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        std::cerr << "velmora-makeresources: impossible d'écrire " << path << '\n';
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "Usage : velmora-makeresources DOSSIER\n";
        return 2;
    }
    const std::string folder = argv[1];
    bool written = WriteFile(folder + "/live.bmp", MakeLogo()) &&
                   WriteFile(folder + "/mainicon.ico", MakeIcon()) &&
                   WriteFile(folder + "/icons/scalable/apps/velmora.svg", MakeIconSvg());
    std::vector<IcoImage> windows_icon;
    for (int side : kDesktopIconSizes) {
        if (side <= kLargestIconBitmap)
            windows_icon.push_back({side, 32, MakeIconBitmap(side)});
        else
            windows_icon.push_back({side, 32, MakePng(side, RenderCardRgba(side), 4, true)});
        written = written && !windows_icon.back().data.empty();
    }
    written = written && WriteFile(folder + "/velmora.ico", EncodeIco(windows_icon)) &&
              WriteFile(folder + "/installer.bmp", MakeInstallerPicture());
    for (int side : kDesktopIconSizes) {
        const std::string size = std::to_string(side) + "x" + std::to_string(side);
        written = written && WriteFile(folder + "/icons/" + size + "/apps/velmora.png", MakeIconPng(side));
    }
    return written ? 0 : 1;
}
