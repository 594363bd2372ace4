// SPDX-License-Identifier: MIT
// The picture file formats read back by programs that share no code with ours (ImageMagick,
// rsvg-convert, pdftoppm): every format at several scales gives exactly the pixels of the picture;
// the resolution lands in the headers; the vector files are small, valid and titled.
#include <gtest/gtest.h>

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>
#include <utility>
#include <string>
#include <vector>

#include "engine/barcode/drawing.h"
#include "engine/barcode/numberentry.h"
#include "engine/barcode/scaling.h"
#include "engine/codec/blackrectangles.h"
#include "engine/codec/bmpencoder.h"
#include "engine/codec/pictureformat.h"
#include "tests/picture_oracle.h"
#include "tests/process.h"
#include "tests/tempfolder.h"

namespace velmora {
namespace {

using test::ProcessResult;

// The full path of a program on PATH; the test fails without it (scripts/setup.sh installs it).
std::string Tool(const std::string& name)
{
    // getenv gives null when PATH is not set; the search then falls back to /usr/bin.
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin";
    // The last folder has no colon after it: find returns npos, min brings that back to the
    // length, and start then passes the length and ends the loop. With "/a:/b" the folders are 0
    // to 2 and 3 to 5, then start is 6.
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    // ADD_FAILURE marks the test as failed but lets it run on, so a name still has to be returned.
    ADD_FAILURE() << name << " is missing (scripts/setup.sh installs it)";
    return name;
}

// A non-zero exit fails the test with the program's own error text, yet the result is returned all
// the same. Callers use its standard output as data, be it pixels or text.
ProcessResult RunTool(const std::vector<std::string>& argv)
{
    ProcessResult result = test::RunProcess(argv);
    EXPECT_EQ(result.exit_code, 0) << argv[0] << ": " << result.err;
    return result;
}

// The pixels of a raster file as ImageMagick reads them: one grey byte a pixel, top row first.
std::string GreyPixels(const std::string& file)
{
    // "gray:-" sends the bare samples to standard output without a header, so the length of the
    // string is width times height.
    return RunTool({Tool("convert"), file, "-depth", "8", "gray:-"}).out;
}

// The pixels a file of the given format shows once rendered at the given resolution.
std::string RenderedPixels(const test::TempFolder& folder, const std::string& file,
                           PictureFormat format, int dpi)
{
    // A resolution of 0 means that none was asked for, and the vector files are then sized at 96
    // pixels per inch. Rendering at the file's own resolution gives back one output pixel for one
    // picture pixel.
    const std::string resolution = std::to_string(dpi == 0 ? 96 : dpi);
    switch (format) {
    case PictureFormat::kSvg:
        RunTool({Tool("rsvg-convert"), "--dpi-x", resolution, "--dpi-y", resolution, "-o",
             folder / "rendered.png", file});
        return GreyPixels(folder / "rendered.png");
    // With -singlefile and -gray, pdftoppm adds ".pgm" to the name it is given, so the output is
    // named without an extension here and with one when it is read.
    case PictureFormat::kPdf:
        RunTool({Tool("pdftoppm"), "-r", resolution, "-gray", "-singlefile", file,
             folder / "rendered"});
        return GreyPixels(folder / "rendered.pgm");
    // BMP and PNG already hold pixels; the resolution in their headers does not change what is
    // read.
    default:
        return GreyPixels(file);
    }
}

// What the picture of a pattern at a scale must show: 0 for black, 255 for white.
std::string ExpectedPixels(const BarPattern& pattern, int scale)
{
    std::string pixels;
    // The integer divisions repeat each picture pixel scale times both ways: at scale 3, columns
    // 0, 1 and 2 all read picture column 0. Rows go from the top, in the order GreyPixels returns
    // them.
    for (int y = 0; y < 140 * scale; ++y)
        for (int x = 0; x < 280 * scale; ++x)
            pixels += static_cast<char>(test::ExpectedBlack(pattern, x / scale, y / scale) ? 0 : 255);
    return pixels;
}

// The first pixel that differs, for a readable failure.
std::string FirstDifference(const std::string& got, const std::string& want, int width)
{
    // Sizes are compared first, so the loop can index both strings by the same i.
    if (got.size() != want.size())
        return std::to_string(got.size()) + " pixels instead of " + std::to_string(want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i])
            return "pixel (" + std::to_string(i % static_cast<std::size_t>(width)) + ", " +
                   std::to_string(i / static_cast<std::size_t>(width)) + ") is " +
                   std::to_string(static_cast<unsigned char>(got[i]));
    // An empty string stands for equal pictures, which is what the caller compares with.
    return "";
}

// One picture to encode and render. The same dpi goes to the encoder and to the renderer, so the
// two must agree on its meaning.
struct RenderCase {
    PictureFormat format;
    int scale;
    // 0 when the file is to carry no resolution.
    int dpi;
};

class EveryFormat : public ::testing::TestWithParam<RenderCase> {};

// Encodes three pictures per case, writes them to a temporary folder and has an outside program
// turn them into grey bytes. The comparison is by exact pixel, so a single blurred edge in a
// vector file would fail.
TEST_P(EveryFormat, ShowsExactlyThePicturesPixels)
{
    const RenderCase c = GetParam();
    const test::TempFolder folder;
    // The last triple leaves the range 0 to 255 and goes up to the largest 32-bit integer. Only
    // the first element names its type; the others are converted to it.
    for (const auto& numbers : {std::array<std::int32_t, 3>{1, 2, 3}, {255, 0, 128},
                                {-5, 256, 0x7FFFFFFF}}) {
        const BarPattern pattern = CodeNumbers(numbers[0], numbers[1], numbers[2]);
        const PictureOptions options{c.scale, c.dpi, PictureTitle(numbers)};
        const std::string file = folder / ("picture" + std::string(FormatExtension(c.format)));
        const std::vector<std::uint8_t> bytes = EncodePicture(pattern, c.format, options);
        // Drawn at one bit a pixel or in 24 bits first: the same file.
        EXPECT_EQ(bytes, EncodePicture(DrawPicture(pattern), c.format, options));
        // Write takes a name relative to the folder, so the folder's path and the separator after
        // it are cut off again.
        folder.Write(file.substr(folder.Path().size() + 1), bytes);
        EXPECT_EQ(FirstDifference(RenderedPixels(folder, file, c.format, c.dpi),
                                  ExpectedPixels(pattern, c.scale), 280 * c.scale),
                  "")
            << PictureTitle(numbers);
    }
}

// Puts all three fields in the name, because test names must be unique and a format appears with
// several scales and resolutions. Only the format's name, digits and underscores are used.
std::string CaseName(const ::testing::TestParamInfo<RenderCase>& info)
{
    return std::string(FormatName(info.param.format)) + "_scale" +
           std::to_string(info.param.scale) + "_dpi" + std::to_string(info.param.dpi);
}

// For the vector formats scale and resolution vary apart from each other: at scale 2 and 600 per
// inch the page is small, but rendered at 600 it must again be 560 x 280 pixels. PDF at 72 per
// inch makes a scaled pixel exactly one point.
INSTANTIATE_TEST_SUITE_P(
    Render, EveryFormat,
    ::testing::Values(RenderCase{PictureFormat::kBmp, 1, 0}, RenderCase{PictureFormat::kBmp, 2, 0},
                      RenderCase{PictureFormat::kBmp, 5, 300},
                      RenderCase{PictureFormat::kPng, 1, 0}, RenderCase{PictureFormat::kPng, 2, 0},
                      RenderCase{PictureFormat::kPng, 5, 300},
                      RenderCase{PictureFormat::kSvg, 1, 0}, RenderCase{PictureFormat::kSvg, 2, 0},
                      RenderCase{PictureFormat::kSvg, 5, 0}, RenderCase{PictureFormat::kSvg, 1, 300},
                      RenderCase{PictureFormat::kSvg, 2, 600},
                      RenderCase{PictureFormat::kPdf, 1, 0}, RenderCase{PictureFormat::kPdf, 2, 0},
                      RenderCase{PictureFormat::kPdf, 5, 0}, RenderCase{PictureFormat::kPdf, 1, 300},
                      RenderCase{PictureFormat::kPdf, 3, 72}),
    CaseName);

// Encodes the picture of 1 2 3, for tests that look at headers and text rather than at the bars.
std::vector<std::uint8_t> Encode(PictureFormat format, const PictureOptions& options = {})
{
    return EncodePicture(DrawPicture(CodeNumbers(1, 2, 3)), format, options);
}

// Big-endian, as PNG stores its numbers. The first byte is widened to unsigned before the shift by
// 24, since a value of 128 or more would not fit a signed int there. The four bytes must exist:
// the index is not checked.
std::uint32_t Be32(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    return static_cast<std::uint32_t>(bytes[offset]) << 24 | bytes[offset + 1] << 16 |
           bytes[offset + 2] << 8 | bytes[offset + 3];
}

// The same value from the low byte up, as BMP stores it.
std::uint32_t Le32(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    return static_cast<std::uint32_t>(bytes[offset + 3]) << 24 | bytes[offset + 2] << 16 |
           bytes[offset + 1] << 8 | bytes[offset];
}

// Zero bytes are kept, so an offset in the string is the same offset in the file.
std::string Text(const std::vector<std::uint8_t>& bytes)
{
    return {bytes.begin(), bytes.end()};
}

// One field of what pdfinfo says about a file ("Title", "Page size").
std::string PdfInfo(const std::string& file, const std::string& field)
{
    // The line feed put in front lets the first line match as well, while "Title" inside another
    // line does not.
    const std::string out = "\n" + RunTool({Tool("pdfinfo"), file}).out;
    const std::size_t at = out.find("\n" + field + ":");
    if (at == std::string::npos)
        return "(no " + field + ")";
    // Skips the line feed, the field and its colon, then the spaces pdfinfo uses to align its
    // columns: for "Title" the search starts 7 characters after the match.
    const std::size_t start = out.find_first_not_of(' ', at + field.size() + 2);
    return out.substr(start, out.find('\n', start) - start);
}

// The expected file comes from the oracle, whose headers hold 0 for both resolutions, so this also
// fixes what default options write there.
TEST(PictureFormats, WithoutOptionsTheBmpIsTheOneOfTheSaveCommandByteForByte)
{
    const BarPattern pattern = CodeNumbers(1, 2, 3);
    EXPECT_EQ(EncodePicture(DrawPicture(pattern), PictureFormat::kBmp),
              test::ExpectedBmpFile(pattern));
}

TEST(PictureFormats, BmpAndPngStoreTheResolutionOnlyWhenItIsGiven)
{
    // 300 pixels per inch are 11811 pixels per metre; 96 are 3780.
    for (const auto& [dpi, per_metre] : {std::pair{0, 0u}, {96, 3780u}, {300, 11811u},
                                         {2400, 94488u}}) {
        // The scale is 2 so that the width read at offset 18, 560, shows that the header counts
        // scaled pixels.
        const auto bmp = Encode(PictureFormat::kBmp, {.scale = 2, .dpi = dpi});
        // Offsets 38 and 42 of a BMP file hold the horizontal and vertical resolution. 300 /
        // 0.0254 is 11811.02 and 96 / 0.0254 is 3779.5, so the values are rounded to the nearest.
        EXPECT_EQ(Le32(bmp, 38), per_metre) << dpi;
        EXPECT_EQ(Le32(bmp, 42), per_metre) << dpi;
        EXPECT_EQ(Le32(bmp, 18), 560u);

        const auto png = Encode(PictureFormat::kPng, {.dpi = dpi});
        // The signature takes 8 bytes and the IHDR chunk 25, so the second chunk starts at 33, its
        // type at 37 and its data at 41. The test therefore needs pHYs to come right after the
        // header.
        const bool has_phys = Text(png).substr(37, 4) == "pHYs";
        EXPECT_EQ(has_phys, dpi != 0) << dpi;
        if (has_phys) {
            EXPECT_EQ(Be32(png, 41), per_metre);
            EXPECT_EQ(Be32(png, 45), per_metre);
            EXPECT_EQ(png[49], 1);  // metre
        }
    }
    // And ImageMagick reads it back.
    const test::TempFolder folder;
    folder.Write("dpi.png", Encode(PictureFormat::kPng, {.dpi = 300}));
    // 11811 per metre is 299.9994 per inch; identify is expected to print it as 300.
    EXPECT_EQ(RunTool({Tool("identify"), "-units", "PixelsPerInch", "-format", "%w %h %x",
                   folder / "dpi.png"}).out,
              "280 140 300");
}

// zlib itself inflates the PNG's data, checksum included, to exactly the rows of the picture,
// at scales where every row is written out and where most rows repeat the one above.
TEST(PictureFormats, PngDataIsOneWholeZlibStreamWithItsChecksum)
{
    for (int scale : {1, 2, 5, 32}) {
        const auto png = Encode(PictureFormat::kPng, {.scale = scale});
        std::vector<std::uint8_t> data;
        // A chunk has 12 bytes around its data: length, type and checksum. The condition makes
        // sure the length and type can be read before they are used.
        for (std::size_t at = 8; at + 12 <= png.size();) {  // the chunks after the signature
            const std::size_t length = Be32(png, at);
            // The data of successive IDAT chunks forms one stream, so it is joined before it is
            // inflated.
            if (Text(png).substr(at + 4, 4) == "IDAT")
                data.insert(data.end(), png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                            png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
            at += 12 + length;
        }
        // One filter byte, then one bit a pixel rounded up to whole bytes: 1 + 35 = 36 at scale 1,
        // which makes 5040 bytes for the 140 rows.
        const std::size_t row_bytes = 1 + (280u * static_cast<std::size_t>(scale) + 7) / 8;
        // One byte more than the rows need, so a stream that gives too much shows up as a wrong
        // size below.
        std::vector<std::uint8_t> rows(row_bytes * 140u * static_cast<std::size_t>(scale) + 1);
        // Goes in as the room available and comes out as the length written, which is why it is
        // set again before the second call.
        uLongf size = static_cast<uLongf>(rows.size());
        ASSERT_EQ(uncompress(rows.data(), &size, data.data(), static_cast<uLong>(data.size())), Z_OK)
            << scale;
        EXPECT_EQ(size, rows.size() - 1) << scale;

        // The zlib stream ends with its checksum, so changing the last byte leaves the compressed
        // data intact and the error can come from the checksum alone.
        data[data.size() - 1] ^= 1;  // and a wrong checksum is noticed
        size = static_cast<uLongf>(rows.size());
        EXPECT_EQ(uncompress(rows.data(), &size, data.data(), static_cast<uLong>(data.size())),
                  Z_DATA_ERROR);
    }
}

TEST(PictureFormats, VectorFilesTakeTheirPhysicalSizeFromTheResolution)
{
    const test::TempFolder folder;
    // 280 x 140 pixels at 96 per inch: 210 x 105 points; at scale 2 and 300 per inch: 134.4 x 67.2.
    folder.Write("default.pdf", Encode(PictureFormat::kPdf));
    // 560 pixels / 300 x 72 = 134.4 points.
    folder.Write("print.pdf", Encode(PictureFormat::kPdf, {.scale = 2, .dpi = 300}));
    EXPECT_EQ(PdfInfo(folder / "default.pdf", "Page size"), "210 x 105 pts");
    EXPECT_EQ(PdfInfo(folder / "print.pdf", "Page size"), "134.4 x 67.2 pts");

    // Without a resolution the size is in scaled pixels, 280 x 3 = 840. The viewBox stays at 280 x
    // 140, so the shapes inside do not depend on the scale.
    EXPECT_NE(Text(Encode(PictureFormat::kSvg, {.scale = 3}))
                  .find("width=\"840\" height=\"420\" viewBox=\"0 0 280 140\""),
              std::string::npos);
    // With a resolution the size turns into points, the same figures as the PDF page above.
    EXPECT_NE(Text(Encode(PictureFormat::kSvg, {.scale = 2, .dpi = 300}))
                  .find("width=\"134.4pt\" height=\"67.2pt\""),
              std::string::npos);
}

TEST(PictureFormats, FilesAreSmallValidAndTitledWithTheThreeNumbers)
{
    const test::TempFolder folder;
    // A negative number and one above 255 show that the title gives the numbers as they were
    // typed.
    const PictureOptions titled{.title = PictureTitle({-5, 256, 7})};
    const auto png = Encode(PictureFormat::kPng, titled);
    const auto svg = Encode(PictureFormat::kSvg, titled);
    const auto pdf = Encode(PictureFormat::kPdf, titled);
    EXPECT_LT(png.size(), 1024u);
    EXPECT_LT(svg.size(), 4096u);
    EXPECT_LT(pdf.size(), 4096u);

    folder.Write("a.svg", svg);
    // With --noout xmllint only parses, and RunTool fails the test if it exits with an error.
    RunTool({Tool("xmllint"), "--noout", folder / "a.svg"});
    EXPECT_NE(Text(svg).find("<title>Velmora -5 256 7</title>"), std::string::npos);
    EXPECT_NE(Text(svg).find("shape-rendering=\"crispEdges\""), std::string::npos);

    folder.Write("a.pdf", pdf);
    EXPECT_EQ(PdfInfo(folder / "a.pdf", "Title"), "Velmora -5 256 7");
}

TEST(PictureFormats, TitlesAreEscapedForXmlAndPdf)
{
    // Holds the characters special to either format. XML escapes the angle brackets and the
    // ampersand, PDF the parentheses and the backslash, and each must leave the other's characters
    // alone.
    const PictureOptions options{.title = "a<b>&(c)\\"};
    EXPECT_NE(Text(Encode(PictureFormat::kSvg, options)).find("<title>a&lt;b&gt;&amp;(c)\\</title>"),
              std::string::npos);
    EXPECT_NE(Text(Encode(PictureFormat::kPdf, options)).find("/Title (a<b>&\\(c\\)\\\\)"),
              std::string::npos);
}

TEST(PictureFormats, OptionsOutOfRangeAreRefused)
{
    // Each value lies one step outside its range: 1 to 32 for the scale, 0 to 2400 for the
    // resolution. The vector formats must refuse them too, although they could draw at any size.
    for (const PictureOptions& options : {PictureOptions{.scale = 0}, PictureOptions{.scale = 33},
                                          PictureOptions{.dpi = -1}, PictureOptions{.dpi = 2401}})
        for (PictureFormat format : {PictureFormat::kBmp, PictureFormat::kPng,
                                     PictureFormat::kSvg, PictureFormat::kPdf})
            EXPECT_THROW(Encode(format, options), std::invalid_argument);
}

// Each row of the table writes or reads its format, a decoder with the test of how its files
// begin; every name is lowercase and its extension ".name"; the default, BMP, both writes and reads.
// (A title may differ from its name: JPEG files are named .jpg.)
TEST(PictureFormats, EveryRowOfTheTableWritesOrReads)
{
    for (const PictureFileFormat& format : kPictureFormats) {
        EXPECT_TRUE(format.Writes() || format.Reads()) << format.name;
        // Both or neither: a decoder without its test could not be picked from a file's first
        // bytes.
        EXPECT_EQ(format.decode != nullptr, format.recognise != nullptr) << format.name;
        // A row may have one of the two encoders, not both; a format that is only read has
        // neither.
        EXPECT_EQ(format.encode_colour != nullptr && format.encode_bilevel != nullptr, false)
            << format.name;
        EXPECT_EQ(format.extension, "." + std::string(format.name));
        EXPECT_EQ(ParsePictureFormat(format.name), format.format);
    }
    EXPECT_TRUE(kPictureFormats.front().Writes() && kPictureFormats.front().Reads());
    // A name without an extension takes the first row, so the order of the table decides the
    // default.
    EXPECT_EQ(FormatOfFileName("noext"), kPictureFormats.front().format);
}

TEST(PictureFormats, NamesAndExtensionsPickTheFormat)
{
    // Case does not matter, but the name must be the table's own: "jpeg" is refused.
    EXPECT_EQ(ParsePictureFormat("png"), PictureFormat::kPng);
    EXPECT_EQ(ParsePictureFormat("PDF"), PictureFormat::kPdf);
    EXPECT_EQ(ParsePictureFormat("jpeg"), std::nullopt);
    EXPECT_EQ(ParsePictureFormat(""), std::nullopt);
    // The fallback is BMP, even for "e.jpg". In "dir.png/file" the dot belongs to the folder and
    // does not count.
    for (const auto& [name, format] :
         {std::pair{"a.svg", PictureFormat::kSvg}, {"dir/b.PNG", PictureFormat::kPng},
          {"c.pdf", PictureFormat::kPdf}, {"d.bmp", PictureFormat::kBmp},
          {"e.jpg", PictureFormat::kBmp}, {"noext", PictureFormat::kBmp},
          {"dir.png/file", PictureFormat::kBmp}, {"-", PictureFormat::kBmp}})
        EXPECT_EQ(FormatOfFileName(name), format) << name;
}

TEST(BlackRectangles, MergesRunsThatStandExactlyUnderEachOther)
{
    // ##.#     rows 0-1: a 2 x 2 block and a 1 x 2 column; row 2: a run of 4 that does not
    // ##.#     continue either, so it stands alone
    // ####
    Bitmap bitmap(4, 3);
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {3, 0}, {0, 1}, {1, 1}, {3, 1}, {0, 2},
                               {1, 2}, {2, 2}, {3, 2}})
        bitmap.SetPixel(x, y, kBlack);
    // A rectangle is x, y, width, height, and the list goes by top row, then from left to right.
    // The run of 4 covers both columns above it but has neither's exact extent, so it starts a new
    // rectangle.
    EXPECT_EQ(BlackRectangles(bitmap),
              (std::vector<PixelRect>{{0, 0, 2, 2}, {3, 0, 1, 2}, {0, 2, 4, 1}}));
    // A picture without a black pixel gives an empty list, not an empty rectangle.
    EXPECT_EQ(BlackRectangles(Bitmap(5, 5)), std::vector<PixelRect>{});
}

TEST(BlackRectangles, CoverTheBarcodePictureExactlyWithEachBarOneRectangle)
{
    const BarPattern pattern = CodeNumbers(255, 0, 170);
    const std::vector<PixelRect> rects = BlackRectangles(DrawPicture(pattern));
    // Starts white and receives the rectangles, so comparing it with the drawing finds both
    // missing and surplus pixels.
    Bitmap painted(280, 140);
    for (const PixelRect& r : rects)
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x) {
                // Overlaps would not show in the final comparison, so they are caught here, pixel
                // by pixel.
                ASSERT_FALSE(painted.IsBlack(x, y)) << "painted twice: " << x << ", " << y;
                painted.SetPixel(x, y, kBlack);
            }
    EXPECT_EQ(painted, DrawPicture(pattern));
    int bars = 0;
    // Bars fill rows 10 to 59. A bar split into pieces would not have height 50 and the count
    // would fall short of 25.
    for (const PixelRect& r : rects)
        bars += r.y == 10 && r.height == 50 ? 1 : 0;
    EXPECT_EQ(bars, 25);
    EXPECT_LT(rects.size(), 70u);
}

TEST(ScaleUp, TurnsEveryPixelIntoABlock)
{
    Bitmap bitmap(2, 1);
    // Three different channel values, so that a mix-up of channels or a reduction to black and
    // white would show.
    bitmap.SetPixel(1, 0, Color{1, 2, 3});
    const Bitmap scaled = ScaleUp(bitmap, 3);
    // ASSERT rather than EXPECT, because the loops below read pixels up to this size.
    ASSERT_EQ(scaled.Width(), 6);
    ASSERT_EQ(scaled.Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(scaled.Pixel(x, y), x < 3 ? kWhite : (Color{1, 2, 3})) << x << ", " << y;
    EXPECT_EQ(ScaleUp(bitmap, 1), bitmap);
    // Both ends are tested just outside the range, 0 and one above kMaxScale.
    EXPECT_THROW(ScaleUp(bitmap, 0), std::invalid_argument);
    EXPECT_THROW(ScaleUp(bitmap, kMaxScale + 1), std::invalid_argument);
}

}  // namespace
}  // namespace velmora
