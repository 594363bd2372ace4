// SPDX-License-Identifier: MIT
// Reading PNG files, on every platform: ours at every scale, the kinds other programs write
// (ImageMagick, kept in tests/data), every colour type and bit depth built here from known samples,
// and damaged files refused with a French reason.
//
// The pixels a PNG file decodes to are those of libpng's simplified reader. Pictures built here
// from samples are compared with PngColourRule applied to those samples, the rule that reproduces
// libpng's colours; the files other programs write are compared with the picture itself.
#include <gtest/gtest.h>

#include <zlib.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/barcode/barreader.h"
#include "engine/barcode/drawing.h"
#include "engine/barcode/numberentry.h"
#include "engine/codec/pngcolours.h"
#include "engine/codec/pngdecoder.h"
#include "engine/codec/pngencoder.h"
#include "engine/codec/pngstructure.h"
#include "engine/codec/pictureformat.h"
#include "engine/codec/bmpencoder.h"
#include "tests/picture_oracle.h"

namespace velmora {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Goes the whole way round: draw, encode, recognise the format, decode, read the bars. ReadBars
// must find the scale by itself, since the decoded picture is scale times larger than the one
// drawn; only at scale 1 can the two bitmaps be compared directly.
TEST(DecodePng, ReadsOurPicturesBackAtEveryScale)
{
    for (int scale : {1, 2, 5, kMaxScale}) {
        const Bitmap picture = DrawPicture(CodeNumbers(200, 17, 255));
        const Bitmap decoded = DecodePicture(EncodePng(picture, {.scale = scale, .dpi = 300}));
        const BarReading reading = ReadBars(decoded);
        EXPECT_EQ(reading.numbers, (std::array<int, 3>{200, 17, 255})) << scale;
        EXPECT_EQ(reading.scale, scale);
        if (scale == 1) {
            EXPECT_EQ(decoded, picture);
        }
    }
}

// The PNG kinds ImageMagick writes from our BMP (palette, 8-bit grey, 8- and 16-bit colour with
// gAMA and cHRM, interlaced, white made transparent): each is exactly the picture.
TEST(DecodePng, ReadsTheKindsOtherProgramsWrite)
{
    const Bitmap picture = DrawPicture(CodeNumbers(1, 2, 3));
    for (const char* kind : {"palette", "grey", "rgb", "rgb16", "interlaced", "alpha"}) {
        const Bytes bytes = test::ReadFileBytes(std::string(VELMORA_TESTDATA_DIR) +
                                                "/picture_1_2_3_" + kind + ".png");
        // ReadFileBytes returns nothing when a file is absent, so this tells a missing test file
        // from a decoding error.
        ASSERT_FALSE(bytes.empty()) << kind;
        EXPECT_EQ(DecodePng(bytes), picture) << kind;
    }
}

// A PNG of its parts, with the right CRCs unless told otherwise.
class PngBuilder {
public:
    // The eight signature bytes; Chunks counts on them being there when it skips 8.
    PngBuilder() : bytes_{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'} {}
    // Appends length, type, data and CRC, and returns the builder so that calls can be chained.
    // The type has to be four characters; nothing checks it, nor the order of the chunks, which is
    // what lets the damage tests build files that are wrong in one chosen way.
    PngBuilder& Chunk(const std::string& type, const Bytes& data)
    {
        Put32(static_cast<std::uint32_t>(data.size()));
        // Taken after the length is written: the CRC covers the type and the data, not the length.
        const std::size_t start = bytes_.size();
        bytes_.insert(bytes_.end(), type.begin(), type.end());
        bytes_.insert(bytes_.end(), data.begin(), data.end());
        Put32(static_cast<std::uint32_t>(
            crc32(0, bytes_.data() + start, static_cast<uInt>(bytes_.size() - start))));
        return *this;
    }
    // The 13 bytes of IHDR: width, height, depth, colour type, two zeros for the compression and
    // filter methods, and the interlace flag. Values go in unchecked, so a width of 0 or a depth
    // of 3 can be written with a valid CRC.
    PngBuilder& Header(std::uint32_t width, std::uint32_t height, std::uint8_t depth = 1,
                       PngColourType type = PngColourType::kGrey, bool interlaced = false)
    {
        return Chunk("IHDR", Join({Big32(width), Big32(height),
                                   {depth, static_cast<std::uint8_t>(type), 0, 0,
                                    static_cast<std::uint8_t>(interlaced)}}));
    }
    Bytes Bytes_() const { return bytes_; }
    // The chunks alone, without the signature.
    Bytes Chunks() const { return Bytes(bytes_.begin() + 8, bytes_.end()); }

    // High byte first, whatever the host: 300 gives 00 00 01 2C.
    static Bytes Big32(std::uint32_t v)
    {
        return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
    }
    static Bytes Join(const std::vector<Bytes>& parts)
    {
        Bytes joined;
        for (const Bytes& part : parts)
            joined.insert(joined.end(), part.begin(), part.end());
        return joined;
    }

private:
    void Put32(std::uint32_t v)
    {
        const Bytes big = Big32(v);
        bytes_.insert(bytes_.end(), big.begin(), big.end());
    }
    Bytes bytes_;
};

// compressBound gives the room for the worst case. compress2 then sets size to the length really
// written, and the buffer is cut to it; without the cut, spare zero bytes would end up in the IDAT
// chunk.
Bytes Deflate(const Bytes& data)
{
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes compressed(size);
    EXPECT_EQ(compress2(compressed.data(), &size, data.data(), static_cast<uLong>(data.size()), 6),
              Z_OK);
    compressed.resize(size);
    return compressed;
}

// A picture as PNG samples: `channels` values a pixel, row after row.
struct SamplePicture {
    PngHeader header;
    // One entry per sample whatever the bit depth, unpacked and not widened, width x height x
    // Channels() in all. A palette picture holds indexes here.
    std::vector<std::uint16_t> samples;
    // Three bytes a colour, red first. Left empty, no chunk is written.
    Bytes palette;       // PLTE
    // One alpha byte per palette colour, or two bytes per channel of the colour that is
    // transparent.
    Bytes transparency;  // tRNS
    // Already framed with length and CRC, which lets a test put in a chunk whose CRC is wrong.
    Bytes extra;         // more chunks before the image data, whole

    // Grey and palette pictures have one value a pixel: a grey level or an index.
    int Channels() const
    {
        switch (header.colour_type) {
        case PngColourType::kColour: return 3;
        case PngColourType::kGreyAlpha: return 2;
        case PngColourType::kColourAlpha: return 4;
        default: return 1;
        }
    }
    // Channels lie next to each other within a pixel: with width 37 and 2 channels, channel 1 of
    // pixel (3, 1) is entry (37 + 3) x 2 + 1 = 81. The caller keeps x, y and channel in range.
    std::uint16_t Sample(std::uint32_t x, std::uint32_t y, int channel) const
    {
        return samples[(static_cast<std::size_t>(y) * header.width + x) *
                           static_cast<std::size_t>(Channels()) +
                       static_cast<std::size_t>(channel)];
    }

    // The rows of each pass, filter byte 0, samples packed as PNG packs them.
    Bytes ImageData() const
    {
        // The first column and row of each of PNG's seven interlace passes, and the steps between
        // the pixels it takes.
        static constexpr std::array<std::uint32_t, 7> kX0{0, 4, 0, 2, 0, 1, 0},
            kY0{0, 0, 4, 0, 2, 0, 1}, kDx{8, 8, 4, 4, 2, 2, 1}, kDy{8, 8, 8, 4, 4, 2, 2};
        Bytes data;
        const int depth = header.bit_depth;
        // A picture that is not interlaced is treated as a single pass from 0 with steps of 1, so
        // both kinds share the loops below.
        for (std::size_t pass = 0; pass < (header.interlaced ? 7U : 1U); ++pass) {
            const std::uint32_t x0 = header.interlaced ? kX0[pass] : 0;
            const std::uint32_t y0 = header.interlaced ? kY0[pass] : 0;
            const std::uint32_t dx = header.interlaced ? kDx[pass] : 1;
            const std::uint32_t dy = header.interlaced ? kDy[pass] : 1;
            // A pass with no column writes nothing, not even filter bytes; a pass with no row ends
            // by itself, as the y loop does not start. A picture of one pixel thus has data in its
            // first pass alone.
            if (x0 >= header.width)
                continue;
            for (std::uint32_t y = y0; y < header.height; y += dy) {
                data.push_back(0);
                // Reset for each row, since every row of a PNG starts on a new byte.
                int bits = 0;
                std::uint8_t partial = 0;
                for (std::uint32_t x = x0; x < header.width; x += dx) {
                    for (int c = 0; c < Channels(); ++c) {
                        const std::uint16_t v = Sample(x, y, c);
                        // 16-bit samples are stored high byte first.
                        if (depth == 16) {
                            data.push_back(static_cast<std::uint8_t>(v >> 8));
                            data.push_back(static_cast<std::uint8_t>(v));
                        } else if (depth == 8) {
                            data.push_back(static_cast<std::uint8_t>(v));
                        } else {
                            // The first sample goes to the high bits: at depth 4 the shifts are 4,
                            // then 0; at depth 2 they are 6, 4, 2, 0. A sample must be below 2 to
                            // the power of depth, or it would spill into its neighbour.
                            partial = static_cast<std::uint8_t>(partial | v << (8 - depth - bits));
                            bits += depth;
                            if (bits == 8) {
                                data.push_back(partial);
                                partial = 0;
                                bits = 0;
                            }
                        }
                    }
                }
                // The last byte of a row may be part full and its low bits stay 0: 37 pixels of
                // one bit take 4 full bytes and 5 bits of a fifth.
                if (bits > 0)
                    data.push_back(partial);
            }
        }
        return data;
    }

    // Puts the chunks in order: header, palette, transparency, extras, data, end. The palette has
    // to precede the transparency that refers to it, and both must come before the image data.
    Bytes File() const
    {
        PngBuilder png;
        png.Header(header.width, header.height, static_cast<std::uint8_t>(header.bit_depth),
                   header.colour_type, header.interlaced);
        if (!palette.empty())
            png.Chunk("PLTE", palette);
        if (!transparency.empty())
            png.Chunk("tRNS", transparency);
        // The extras are whole chunks, so they are appended as bytes; passing them to Chunk would
        // frame them a second time.
        Bytes file = png.Bytes_();
        file.insert(file.end(), extra.begin(), extra.end());
        // A second builder makes the end of the file, and Chunks drops its signature.
        const Bytes tail = PngBuilder().Chunk("IDAT", Deflate(ImageData())).Chunk("IEND", {}).Chunks();
        file.insert(file.end(), tail.begin(), tail.end());
        return file;
    }

    // What the samples read as: widened to 8 bits, looked up in the palette, transparent where
    // tRNS says so, then composed onto white by the rule.
    Bitmap Expected() const
    {
        // The rule is set up from the file itself, so that gamma or significant bits given in
        // extra count here too. Unpacking, interlacing, palette and colour key are worked out from
        // the samples, apart from the decoder; the rule is the engine's own.
        const PngStructure structure = ReadPngStructure(File());
        const PngColourRule rule(structure);
        const int depth = header.bit_depth;
        // The value of a fully opaque alpha at this depth; samples below 8 bits are widened to 255
        // first.
        const std::uint32_t max = depth == 16 ? 65535 : 255;
        // Spreads small depths over 0 to 255: the factor is 255 at depth 1, 85 at depth 2 and 17
        // at depth 4, so that 15 x 17 = 255.
        const std::uint32_t widen = depth >= 8 ? 1 : 255 / ((1U << depth) - 1);
        Bitmap bitmap(static_cast<int>(header.width), static_cast<int>(header.height));
        for (std::uint32_t y = 0; y < header.height; ++y) {
            for (std::uint32_t x = 0; x < header.width; ++x) {
                std::array<std::uint32_t, 4> rgba{};
                const int channels = Channels();
                if (header.colour_type == PngColourType::kPalette) {
                    const std::size_t index = Sample(x, y, 0);
                    for (std::size_t c = 0; c < 3; ++c)
                        rgba[c] = index * 3 < palette.size() ? palette[index * 3 + c] : 0;
                    // The transparency list may be shorter than the palette; colours past its end
                    // are opaque.
                    rgba[3] = index < transparency.size() ? transparency[index] : 255;
                } else {
                    // Stays true only while every channel equals the transparent colour. The raw
                    // sample is compared, not the widened one: {0, 7} means grey 7 at depth 4,
                    // although it shows as 119.
                    bool keyed = !transparency.empty();
                    for (int c = 0; c < 3; ++c) {
                        // Grey is copied to all three colours by reading channel 0 each time.
                        const int source = channels >= 3 ? c : 0;
                        const std::uint16_t raw = Sample(x, y, source);
                        rgba[static_cast<std::size_t>(c)] = raw * widen;
                        if (keyed) {
                            const std::size_t at = static_cast<std::size_t>(source) * 2;
                            keyed = raw == (transparency[at] << 8 | transparency[at + 1]);
                        }
                    }
                    // Alpha is the last channel where there is one. It is not multiplied by widen,
                    // as PNG allows alpha channels at depths 8 and 16 only, where the factor is 1.
                    rgba[3] = channels == 2 || channels == 4 ? Sample(x, y, channels - 1)
                              : keyed                        ? 0
                                                             : max;
                }
                // Color takes blue first while rgba starts with red, hence the indexes from 2 down
                // to 0.
                bitmap.SetPixel(static_cast<int>(x), static_cast<int>(y),
                                Color{rule.Channel(rgba[2], rgba[3]),
                                      rule.Channel(rgba[1], rgba[3]),
                                      rule.Channel(rgba[0], rgba[3])});
            }
        }
        return bitmap;
    }
};

// A picture whose samples come from fill(x, y, channel).
SamplePicture Picture(std::uint32_t width, std::uint32_t height, int depth, PngColourType type,
                      bool interlaced,
                      const std::function<std::uint16_t(std::uint32_t, std::uint32_t, int)>& fill)
{
    // The samples start empty and are filled row by row, with the channel changing fastest, which
    // is the order Sample counts on. Channels() needs the header alone, so it can be called
    // already.
    SamplePicture picture{{width, height, depth, type, interlaced}, {}, {}, {}, {}};
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            for (int c = 0; c < picture.Channels(); ++c)
                picture.samples.push_back(fill(x, y, c));
    return picture;
}

// Pseudo-random samples, the same on every run.
std::uint16_t Mixed(std::uint32_t x, std::uint32_t y, int c, std::uint32_t max)
{
    // Unsigned arithmetic wraps round by definition, so the values are the same on every platform.
    // The channel takes part, so that the channels of a pixel differ.
    std::uint32_t h = x * 0x9E3779B1U ^ (y + 0x7F4A7C15U) * 0x85EBCA77U ^ static_cast<std::uint32_t>(c) * 0xC2B2AE3DU;
    h ^= h >> 15;
    h *= 0x2C1B3C6DU;
    h ^= h >> 12;
    // Brings the value into 0 to max, max included: a max of 15 gives samples that fit 4 bits.
    return static_cast<std::uint16_t>(h % (max + 1));
}

// gAMA stores the exponent times 100000, so 45455 stands for 1/2.2. The result has no signature
// and can go straight into SamplePicture::extra.
Bytes GammaChunk(std::uint32_t gamma)
{
    return PngBuilder().Chunk("gAMA", PngBuilder::Big32(gamma)).Chunks();
}

struct Kind {
    // Shown when a comparison fails; nothing depends on it otherwise.
    std::string name;
    SamplePicture picture;
};

// Takes its picture by value, so the shared samples below stay as they are. With fewer colours
// than the depth allows, some indexes point past the palette on purpose.
SamplePicture WithPalette(SamplePicture picture, std::size_t colours)
{
    for (std::uint32_t i = 0; i < colours; ++i)
        for (int c = 0; c < 3; ++c)
            picture.palette.push_back(static_cast<std::uint8_t>(Mixed(i, 99, c, 255)));
    return picture;
}

// Replaces both fields, even by nothing. A caller who wants to keep the transparency has to pass
// it again, as the gamma loop below does.
SamplePicture With(SamplePicture picture, Bytes transparency, Bytes extra = {})
{
    picture.transparency = std::move(transparency);
    picture.extra = std::move(extra);
    return picture;
}

// Lists the pictures to decode: every colour type and depth, interlaced ones, transparency,
// significant bits and gamma. Widths such as 37, 19 and 13 leave the last byte of a row part full
// at the small depths. The pictures used more than once are built first and copied into the list.
std::vector<Kind> EveryKind()
{
    using T = PngColourType;
    // Returns a filling function that keeps max by value, so it remains valid after this lambda
    // has returned.
    const auto mixed = [](std::uint32_t max) {
        return [max](std::uint32_t x, std::uint32_t y, int c) { return Mixed(x, y, c, max); };
    };
    // Every 8-bit value under every alpha: the colour is x, the alpha y.
    const auto grid8 = [](std::uint32_t x, std::uint32_t y, int c) {
        // Channel 1 is the alpha of a grey picture but the green of a colour one, so in colour
        // pictures green follows y as well. Red is x and blue is x + 170, modulo 256.
        return static_cast<std::uint16_t>(c == 1 || c == 3 ? y : (x + static_cast<std::uint32_t>(c) * 85) % 256);
    };
    // 16-bit colours under the alpha values that matter (0, near 0, near 65535, 65535) and others.
    const auto grid16 = [](std::uint32_t x, std::uint32_t y, int c) {
        static constexpr std::array<std::uint16_t, 8> kEdges{0, 1, 127, 128, 65407, 65408, 65534, 65535};
        // The first eight rows take one edge value each; later rows, and the colour channels
        // throughout, are mixed. The index is checked because pictures are taller than the list.
        return (c == 1 || c == 3) && y < kEdges.size() ? kEdges[y] : Mixed(x, y, c, 65535);
    };
    const auto ramp16 = [](std::uint32_t x, std::uint32_t y, int) {
        // Over 256 x 256 pixels this gives each 16-bit value exactly once.
        return static_cast<std::uint16_t>(y * 256 + x);
    };
    const auto ramp8 = [](std::uint32_t x, std::uint32_t, int) { return static_cast<std::uint16_t>(x); };

    const SamplePicture grey8 = Picture(256, 2, 8, T::kGrey, false, ramp8);
    const SamplePicture grey16 = Picture(256, 256, 16, T::kGrey, false, ramp16);
    const SamplePicture grey_alpha8 = Picture(256, 256, 8, T::kGreyAlpha, false, grid8);
    const SamplePicture colour_alpha8 = Picture(256, 256, 8, T::kColourAlpha, false, grid8);
    const SamplePicture colour_alpha16 = Picture(128, 64, 16, T::kColourAlpha, false, grid16);
    const SamplePicture palette4 = WithPalette(Picture(19, 3, 4, T::kPalette, false, mixed(15)), 16);
    const SamplePicture palette8 = WithPalette(Picture(64, 16, 8, T::kPalette, false, mixed(255)), 256);
    // One entry fewer than the 256 colours, which also tests a list shorter than the palette.
    Bytes alpha_ramp(255);  // palette alpha 0 to 254, the last colour opaque
    for (std::size_t i = 0; i < alpha_ramp.size(); ++i)
        alpha_ramp[i] = static_cast<std::uint8_t>(i);
    const SamplePicture palette8_alpha = With(palette8, alpha_ramp);
    const SamplePicture interlaced16 = Picture(37, 23, 16, T::kGrey, true, mixed(65535));
    // Where a colour key is tested the samples are drawn from a small range, 0 to 3 or 0 to 1, so
    // that a good share of the pixels match the key. With samples over the full 16 bits hardly any
    // would.
    std::vector<Kind> kinds = {
        {"grey 1", Picture(37, 5, 1, T::kGrey, false, mixed(1))},
        {"grey 2", Picture(37, 5, 2, T::kGrey, false, mixed(3))},
        {"grey 4", Picture(37, 5, 4, T::kGrey, false, mixed(15))},
        {"grey 8", grey8},
        {"grey 16", grey16},
        {"colour 8", Picture(64, 64, 8, T::kColour, false, mixed(255))},
        {"colour 16", Picture(128, 128, 16, T::kColour, false, mixed(65535))},
        {"grey alpha 8", grey_alpha8},
        {"colour alpha 8", colour_alpha8},
        {"grey alpha 16", Picture(256, 64, 16, T::kGreyAlpha, false, grid16)},
        {"colour alpha 16", colour_alpha16},
        {"palette 1", WithPalette(Picture(19, 3, 1, T::kPalette, false, mixed(1)), 2)},
        {"palette 2", WithPalette(Picture(19, 3, 2, T::kPalette, false, mixed(3)), 4)},
        {"palette 4", palette4},
        // Indexes past the palette's 200 colours are black.
        {"palette 8 of 200 colours", WithPalette(Picture(64, 16, 8, T::kPalette, false, mixed(255)), 200)},
        {"interlaced grey 1", Picture(13, 11, 1, T::kGrey, true, mixed(1))},
        {"interlaced colour alpha 8", Picture(29, 17, 8, T::kColourAlpha, true, mixed(255))},
        {"interlaced grey 16", interlaced16},
        {"interlaced grey 16 sRGB", With(interlaced16, {}, GammaChunk(45455))},
        {"interlaced colour 16", Picture(5, 3, 16, T::kColour, true, mixed(65535))},
        {"interlaced grey alpha 16", Picture(37, 23, 16, T::kGreyAlpha, true, mixed(65535))},
        {"interlaced palette 4 of one pixel", WithPalette(Picture(1, 1, 4, T::kPalette, true, mixed(15)), 16)},
        // Transparency: colour keys, palette alpha all or nothing, and palette alpha of any value.
        {"grey 4 with a transparent grey", With(Picture(40, 8, 4, T::kGrey, false, mixed(15)), {0, 7})},
        {"grey 16 with a transparent grey", With(Picture(40, 8, 16, T::kGrey, false, mixed(3)), {0, 2})},
        {"colour 8 with a transparent colour",
         With(Picture(40, 8, 8, T::kColour, false, mixed(1)), {0, 1, 0, 0, 0, 1})},
        {"palette 4 with transparent colours", With(palette4, {0, 255, 0, 255, 0})},
        {"palette 8 with alpha", palette8_alpha},
        // Significant bits: fewer than the samples' 16 coarsen the tables.
        {"grey 16 with 9 significant bits", With(grey16, {}, PngBuilder().Chunk("sBIT", {9}).Chunks())},
        {"grey 16 sRGB", With(grey16, {}, PngBuilder().Chunk("sRGB", {0}).Chunks())},
    };
    // Gamma: linear, sRGB said by gAMA, and Mac-like 1.8.
    for (const std::uint32_t gamma : {100000U, 45455U, 55556U}) {
        // The kinds where gamma has most to act on: full ramps of grey, and colours under every
        // alpha.
        for (const Kind& kind : {Kind{"grey 8", grey8}, Kind{"grey 16", grey16},
                                 Kind{"grey alpha 8", grey_alpha8}, Kind{"colour alpha 8", colour_alpha8},
                                 Kind{"colour alpha 16", colour_alpha16},
                                 Kind{"palette 8 with alpha", palette8_alpha}})
            kinds.push_back({kind.name + " gamma " + std::to_string(gamma),
                             With(kind.picture, kind.picture.transparency, GammaChunk(gamma))});
    }
    return kinds;
}

TEST(DecodePng, ReadsEveryKindAsLibpngDoes)
{
    for (const Kind& kind : EveryKind()) {
        const Bitmap expected = kind.picture.Expected();
        const Bitmap decoded = DecodePng(kind.picture.File());
        EXPECT_EQ(decoded, expected) << kind.name;
        // Pixels are looked up one by one only when both pictures have the same size; otherwise
        // one of the reads would go out of range.
        if (decoded == expected || decoded.Width() != expected.Width() ||
            decoded.Height() != expected.Height())
            continue;
        // Three pixels are enough to see a pattern; the largest pictures here have 65536.
        int shown = 0;
        for (int y = 0; y < decoded.Height() && shown < 3; ++y)
            for (int x = 0; x < decoded.Width() && shown < 3; ++x)
                if (!(decoded.Pixel(x, y) == expected.Pixel(x, y))) {
                    ++shown;
                    ADD_FAILURE() << kind.name << " (" << x << ", " << y << "): red "
                                  << int{decoded.Pixel(x, y).red} << " instead of "
                                  << int{expected.Pixel(x, y).red};
                }
    }
}

// A file that must be refused, and the exact French text it must be refused with.
struct Damage {
    const char* name;
    Bytes bytes;
    const char* reason;
};

// Meant for a size below the present one; a larger one would add zero bytes instead.
Bytes Cut(Bytes bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

Bytes Flip(Bytes bytes, std::size_t offset)
{
    // Flipping a bit changes the byte whatever its value, which writing a fixed byte would not
    // ensure.
    bytes[offset] ^= 0x40;
    return bytes;
}

std::vector<Damage> Damages()
{
    // A valid file without a resolution, from which the cut and flipped ones are made.
    const Bytes good = EncodePng(DrawPicture(CodeNumbers(1, 2, 3)));
    // A 16 x 2 picture of one bit a pixel needs 2 x (1 + 2) = 6 bytes once inflated. Three bytes
    // therefore stop after the first row, and a 5 in fourth place is the second row's filter, one
    // past the last valid one.
    const auto picture = [](const Bytes& image_data) {
        return PngBuilder().Header(16, 2).Chunk("IDAT", Deflate(image_data)).Chunk("IEND", {}).Bytes_();
    };
    // Offset 17 lies in the width, which starts at 16, and offset 50 in the compressed data. The
    // file ends with 12 bytes of IEND, preceded by the 4 of the data's CRC, so size - 14 is inside
    // that CRC. Five good signature bytes count as a file cut short, not as another format. 8960 x
    // 4480 is the picture at scale 32: its size is accepted and the lack of data is what gets
    // reported.
    return {
        {"not png", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0}, "ce n'est pas un fichier PNG"},
        {"signature only", Cut(good, 8), "fichier PNG tronqué"},
        {"short signature", Cut(good, 5), "fichier PNG tronqué"},
        {"header cut", Cut(good, 20), "fichier PNG tronqué"},
        {"data cut", Cut(good, good.size() / 2), "fichier PNG tronqué"},
        {"header crc", Flip(good, 17), "fichier PNG endommagé (somme de contrôle fausse)"},
        {"data", Flip(good, 50), "fichier PNG endommagé (données compressées invalides)"},
        {"data crc", Flip(good, good.size() - 14), "fichier PNG endommagé (somme de contrôle fausse)"},
        {"zero width", PngBuilder().Header(0, 140).Bytes_(), "fichier PNG endommagé (en-tête invalide)"},
        {"depth 3", PngBuilder().Header(280, 140, 3).Bytes_(), "fichier PNG endommagé (en-tête invalide)"},
        {"short header", PngBuilder().Chunk("IHDR", {0, 0, 1, 0, 0}).Bytes_(),
         "fichier PNG endommagé (en-tête invalide)"},
        {"no header", PngBuilder().Chunk("IDAT", {}).Bytes_(), "fichier PNG endommagé (en-tête invalide)"},
        {"too large for its data", PngBuilder().Header(8960, 4480).Chunk("IDAT", {}).Bytes_(),
         "fichier PNG tronqué"},
        {"huge", PngBuilder().Header(30000, 30000).Chunk("IDAT", {}).Chunk("IEND", {}).Bytes_(),
         "image trop grande (30000 × 30000)"},
        {"no data", PngBuilder().Header(280, 140).Chunk("IEND", {}).Bytes_(),
         "fichier PNG endommagé (pas de données d'image)"},
        {"empty data", PngBuilder().Header(280, 140).Chunk("IDAT", {}).Chunk("IEND", {}).Bytes_(),
         "fichier PNG tronqué"},
        {"rows missing", picture({0, 0xFF, 0xFF}), "fichier PNG tronqué"},
        {"row filter 5", picture({0, 0xFF, 0xFF, 5, 0, 0}),
         "fichier PNG endommagé (filtre de ligne invalide)"},
        {"palette missing", PngBuilder().Header(16, 2, 1, PngColourType::kPalette)
                                .Chunk("IDAT", Deflate({0, 0, 0, 0, 0, 0}))
                                .Chunk("IEND", {})
                                .Bytes_(),
         "fichier PNG endommagé"},
    };
}

// The reasons come from the checks that every platform's decoder makes first.
TEST(DecodePng, RefusesDamagedFilesWithTheReason)
{
    for (const Damage& damage : Damages()) {
        try {
            DecodePng(damage.bytes);
            // Reached only if nothing was thrown. An exception of another type is not caught here
            // and fails the test as well.
            ADD_FAILURE() << damage.name << ": accepted";
        } catch (const PngFormatError& error) {
            EXPECT_EQ(error.Message(), damage.reason) << damage.name;
        }
    }
}

// Damage in optional chunks is left out, as a reader of PNG files does: the picture reads.
TEST(DecodePng, LeavesOutDamagedOptionalChunks)
{
    // Grey levels 0, 30, up to 210, which fit a byte. Middle greys are needed, because black and
    // white would look the same under any gamma.
    SamplePicture picture = Picture(8, 8, 8, PngColourType::kGrey, false,
                                    [](std::uint32_t x, std::uint32_t, int) {
                                        return static_cast<std::uint16_t>(x * 30);
                                    });
    // Worked out before extra is set, so it is the picture without any gamma.
    const Bitmap expected = picture.Expected();
    // The chunk's data starts at offset 8, after length and type, so 9 is a byte of the gamma
    // value. Had the damaged chunk been used, the greys would differ from expected.
    picture.extra = Flip(GammaChunk(100000), 9);  // its CRC no longer matches
    EXPECT_EQ(DecodePng(picture.File()), expected);
    picture.extra = GammaChunk(0);  // a gamma of 0 means nothing
    EXPECT_EQ(DecodePng(picture.File()), expected);
}

// DecodePicture receives the bytes alone, without a file name, so the format can come only from
// how they begin.
TEST(DecodePicture, TellsTheFormatByItsSignature)
{
    const Bitmap picture = DrawPicture(CodeNumbers(4, 5, 6));
    EXPECT_EQ(DecodePicture(EncodeBmp(picture)), picture);
    EXPECT_EQ(DecodePicture(EncodePng(picture)), picture);
    // SVG is written but not read, so its first characters must match no decoder.
    const Bytes text = {'<', 's', 'v', 'g', '>'};
    try {
        DecodePicture(text);
        ADD_FAILURE() << "accepted";
    } catch (const UnknownPictureFormat& error) {
        // The message names the formats that can be read, so it changes when a decoder is added to
        // or taken from the table.
        EXPECT_EQ(error.Message(), "ce n'est ni un fichier BMP ni un fichier PNG ni un fichier JPEG");
    }
}

}  // namespace
}  // namespace velmora
