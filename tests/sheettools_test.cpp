// SPDX-License-Identifier: MIT
// Label sheet PDFs checked by programs that share no code with ours: pdfinfo (page size and
// count), pdfimages (every code at the printer's resolution, not interpolated) and Ghostscript
// rasterising at that resolution (every code exactly the picture at k dots a pixel, so bars of 3k
// and 6k dots; white around it; its centre on its label's).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/barcode/raster.h"
#include "engine/codec/bmpencoder.h"
#include "engine/labels/sheetwriter.h"
#include "engine/labels/templatecatalogue.h"
#include "tests/picture_oracle.h"
#include "tests/process.h"
#include "tests/tempfolder.h"

namespace velmora {
namespace {

using Numbers = std::array<std::int32_t, 3>;

std::string Tool(const std::string& name)
{
    for (const char* folder : {"/usr/bin/", "/usr/local/bin/", "/bin/"}) {
        const std::string path = folder + name;
        if (::access(path.c_str(), X_OK) == 0)
            return path;
    }
    ADD_FAILURE() << name << " is missing (scripts/setup.sh installs it)";
    return name;
}

std::string RunTool(const std::vector<std::string>& argv)
{
    const test::ProcessResult result = test::RunProcess(argv);
    EXPECT_EQ(result.exit_code, 0) << argv[0] << ": " << result.err;
    return result.out;
}

// A page rasterised by Ghostscript, one byte a dot, top row first.
struct Raster {
    int width = 0;
    int height = 0;
    std::string dots;
    bool Black(long long x, long long y) const
    {
        return static_cast<unsigned char>(dots[static_cast<std::size_t>(y * width + x)]) < 128;
    }
};

Raster ReadPgm(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    in >> magic;
    EXPECT_EQ(magic, "P5") << path;
    Raster raster;
    int max = 0;
    // Ghostscript writes a comment line after the magic.
    std::string line;
    std::getline(in, line);
    while (in.peek() == '#')
        std::getline(in, line);
    in >> raster.width >> raster.height >> max;
    in.get();
    raster.dots.assign(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(raster.dots.size(), static_cast<std::size_t>(raster.width) * raster.height);
    return raster;
}

std::vector<Numbers> Lines(int count)
{
    std::vector<Numbers> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back({(i * 91 + 7) % 256, i, -(i * 40503)});
    return lines;
}

struct SheetCase {
    std::string label;      // a template name, or "L7160" for the template file below
    int dpi;
    SheetOptions options;
    bool border;
    int lines;
};

constexpr const char* kL7160 =
    "<Glabels-templates><Template brand=\"Avery\" part=\"L7160\" size=\"A4\">"
    "<Label-rectangle width=\"181.4\" height=\"108.0\" round=\"5\"><Layout nx=\"3\" ny=\"7\" "
    "x0=\"21.2\" y0=\"43.9\" dx=\"187.2\" dy=\"108.0\"/></Label-rectangle></Template>"
    "</Glabels-templates>";

void PrintTo(const SheetCase& c, std::ostream* out)
{
    *out << c.label << " at " << c.dpi << " dpi, " << c.lines << " lines from label "
         << c.options.start;
}

class SheetChecked : public ::testing::TestWithParam<SheetCase> {};

// Checks the document folder/sheet.pdf written for these lines from outside; each code is also
// cut out of the raster and read back by velmora-cli decode.
void CheckSheet(const SheetCase& c, const LabelTemplate& label, const SheetLayout& layout,
                const std::vector<Numbers>& lines, const test::TempFolder& folder)
{
    const SheetOptions& options = layout.Options();
    const int k = layout.Scale();
    const std::string pdf = folder / "sheet.pdf";
    const long long pages = SheetLayout::PageCount(c.lines, options.start, layout.LabelsPerSheet());

    // pdfinfo: the template's page size in points and the page count.
    const std::string info = RunTool({Tool("pdfinfo"), pdf});
    std::ostringstream size;  // as pdfinfo writes them: six significant digits
    size << "Page size:       " << label.page_width << " x " << label.page_height << " pts";
    EXPECT_NE(info.find(size.str()), std::string::npos) << info;
    EXPECT_NE(info.find("Pages:           " + std::to_string(pages) + "\n"), std::string::npos) << info;

    // pdfimages: one image a line, 280k x 140k, at the resolution asked, not interpolated.
    const std::string list = RunTool({Tool("pdfimages"), "-list", pdf});
    const std::regex row(R"(\n\s*\d+\s+\d+\s+image\s+(\d+)\s+(\d+)\s+gray\s+1\s+1\s+image\s+(\w+)\s+\d+\s+\d+\s+(\d+)\s+(\d+))");
    int images = 0;
    for (std::sregex_iterator it(list.begin(), list.end(), row), end; it != end; ++it, ++images) {
        EXPECT_EQ(std::stoi((*it)[1]), 280 * k);
        EXPECT_EQ(std::stoi((*it)[2]), 140 * k);
        EXPECT_EQ((*it)[3], "no");
        EXPECT_EQ(std::stoi((*it)[4]), c.dpi);
        EXPECT_EQ(std::stoi((*it)[5]), c.dpi);
    }
    EXPECT_EQ(images, c.lines) << list;

    // Ghostscript at the printer's resolution, without anti-aliasing.
    RunTool({Tool("gs"), "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pgmraw",
         "-r" + std::to_string(c.dpi), "-dGraphicsAlphaBits=1", "-dTextAlphaBits=1",
         "-sOutputFile=" + folder / "page-%03d.pgm", pdf});
    const double dot_mm = 25.4 / c.dpi;
    const double quiet_dots = kQuietZoneMm / dot_mm;
    const auto origins = label.Origins();
    std::size_t line = 0;
    std::vector<std::string> codes;
    for (long long page = 0; page < pages; ++page) {
        char name[32];
        std::snprintf(name, sizeof name, "page-%03lld.pgm", page + 1);
        const Raster raster = ReadPgm(folder / name);
        // Ghostscript rounds the page to whole rows; the fraction of a dot, if any, is at the
        // top: rows are whole dots from the bottom.
        const double top_fraction = raster.height - label.page_height * c.dpi / 72;
        ASSERT_GT(top_fraction, -0.5);
        ASSERT_LT(top_fraction, 0.5);
        const std::size_t first = page == 0 ? static_cast<std::size_t>(options.start - 1) : 0;
        for (std::size_t slot = first; slot < origins.size() && line < lines.size(); ++slot, ++line) {
            // The label's centre after the offset, in dots from the raster's top-left corner.
            const double centre_x =
                (origins[slot].x + label.label_width / 2) * c.dpi / 72 + options.offset_x_mm / dot_mm;
            const double centre_y = (origins[slot].y + label.label_height / 2) * c.dpi / 72 +
                                    options.offset_y_mm / dot_mm + top_fraction;
            // Find the code from its frame: the top and bottom brackets are rows of 280k black
            // dots, the only ones that long near the label's centre.
            const auto cx = static_cast<long long>(centre_x), cy = static_cast<long long>(centre_y);
            long long top = -1, bottom = -1, left = -1;
            for (long long y = cy - 70 * k - 3; y <= cy + 70 * k + 3; ++y) {
                long long run_start = -1;
                for (long long x = cx - 140 * k - 3; x <= cx + 140 * k + 3; ++x) {
                    if (raster.Black(x, y) && run_start < 0)
                        run_start = x;
                    if (!raster.Black(x, y) && run_start >= 0) {
                        if (x - run_start == 280 * k) {
                            if (top < 0)
                                top = y, left = run_start;
                            bottom = y;
                        }
                        run_start = -1;
                    }
                }
            }
            ASSERT_GE(top, 0) << "no code near label " << slot + 1 << " of page " << page + 1;
            EXPECT_EQ(bottom - top + 1, 140 * k);
            // Its centre within 0.1 mm of the label's.
            const double found_x = static_cast<double>(left) + 140.0 * k;
            const double found_y = static_cast<double>(top) + 70.0 * k;
            EXPECT_LE(std::hypot(found_x - centre_x, found_y - centre_y) * dot_mm, 0.1)
                << "label " << slot + 1 << " of page " << page + 1;
            // Every dot of it is the picture's pixel at k dots a pixel.
            const BarPattern pattern = CodeNumbers(lines[line][0], lines[line][1], lines[line][2]);
            int wrong = 0;
            for (int y = 0; y < 140 * k; ++y)
                for (int x = 0; x < 280 * k; ++x)
                    wrong += raster.Black(left + x, top + y) != test::ExpectedBlack(pattern, x / k, y / k);
            EXPECT_EQ(wrong, 0) << "line " << line;
            Bitmap code(280 * k, 140 * k);
            for (int y = 0; y < 140 * k; ++y)
                for (int x = 0; x < 280 * k; ++x)
                    code.SetPixel(x, y, raster.Black(left + x, top + y) ? kBlack : kWhite);
            const std::string file = "code-" + std::to_string(line) + ".bmp";
            folder.Write(file, EncodeBmp(code));
            codes.push_back(folder / file);
            // Bars of exactly 3k and 6k dots, as the pattern says.
            const long long bar_row = top + 30 * k;
            for (int bar = 0; bar < 25; ++bar) {
                long long x = left + (35 + 9 * bar) * k, width = 0;
                while (raster.Black(x + width, bar_row))
                    ++width;
                EXPECT_EQ(width, pattern[static_cast<std::size_t>(bar)] == 0 ? 3 * k : 6 * k)
                    << "bar " << bar + 1 << " of line " << line;
            }
            // White around it: the quiet zone on the left, right and top, and the gap above the
            // numbers below.
            const auto zone = static_cast<long long>(quiet_dots) - 1;
            const long long gap = std::max<long long>(
                static_cast<long long>(0.25 * layout.FontSize() * c.dpi / 72) - 1, 0);
            int marks = 0;
            for (long long y = top - zone; y < top + 140 * k + (options.text ? gap : zone); ++y)
                for (long long x = left - zone; x < left + 280 * k + zone; ++x)
                    if ((x < left || x >= left + 280 * k || y < top || y >= top + 140 * k) &&
                        raster.Black(x, y))
                        ++marks;
            EXPECT_EQ(marks, 0) << "around line " << line;
        }
    }
    EXPECT_EQ(line, lines.size());

    // Each code, as Ghostscript printed it, read back by velmora-cli decode: the numbers of its
    // line, or those that show the same bars (a number outside 0..255 reads as the one it looks
    // like).
    std::vector<std::string> argv{VELMORA_CLI_PATH, "decode"};
    argv.insert(argv.end(), codes.begin(), codes.end());
    std::istringstream decoded(RunTool(argv));
    for (std::size_t i = 0; i < codes.size(); ++i) {
        std::string file, colon;
        Numbers read{};
        decoded >> file >> colon >> read[0] >> read[1] >> read[2];
        EXPECT_EQ(file, codes[i]);
        const auto wide = [](const Numbers& n) {
            std::string bars;
            for (const std::int32_t bar : CodeNumbers(n[0], n[1], n[2]))
                bars += bar == 0 ? 'N' : 'W';
            return bars;
        };
        const bool plain = std::all_of(lines[i].begin(), lines[i].end(),
                                       [](std::int32_t n) { return n >= 0 && n <= 255; });
        if (plain) {
            EXPECT_EQ(read, lines[i]) << file;
        }
        EXPECT_EQ(wide(read), wide(lines[i])) << file;
    }
}

TEST_P(SheetChecked, ByPdfinfoPdfimagesAndGhostscript)
{
    const SheetCase& c = GetParam();
    TemplateCatalogue catalogue;
    catalogue.AddTemplates(kL7160);
    const LabelTemplate label = catalogue.Find(c.label);
    SheetOptions options = c.options;
    options.dpi = c.dpi;
    const SheetLayout layout(label, options);
    const std::vector<Numbers> lines = Lines(c.lines);
    StringSink sink;
    SheetWriter writer(sink, layout, {.border = c.border, .title = "Planche"});
    for (const Numbers& numbers : lines)
        writer.Add(numbers);
    writer.Finish();
    const test::TempFolder folder;
    folder.Write("sheet.pdf", sink.text);
    CheckSheet(c, label, layout, lines, folder);
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, SheetChecked,
    ::testing::Values(
        SheetCase{"Velmora A4-3x7", 600, {.start = 2, .offset_x_mm = 0.6, .offset_y_mm = -0.4, .text = true}, true, 23},
        SheetCase{"Velmora A4-3x7", 300, {.start = 1}, false, 21},
        SheetCase{"Velmora Letter-3x10", 300, {.start = 29, .text = true}, true, 4},
        SheetCase{"Velmora Letter-3x10", 600, {.offset_x_mm = -1.1, .offset_y_mm = 0.9}, false, 30},
        SheetCase{"Velmora Letter-3x10", 203, {.start = 1}, true, 3},
        SheetCase{"Avery L7160", 203, {.start = 1, .text = true}, true, 21},
        SheetCase{"Velmora Rouleau-62x29", 600, {.text = true}, true, 2}));

// The same checks on the documents velmora-cli sheet writes, with the printer's offset, on A4 and
// US Letter sheets.
TEST(SheetCommand, CheckedFromOutside)
{
    const std::vector<Numbers> lines = Lines(25);
    std::string csv;
    for (const Numbers& n : lines)
        csv += std::to_string(n[0]) + ";" + std::to_string(n[1]) + ";" + std::to_string(n[2]) + "\n";
    const SheetCase cases[] = {
        {"Velmora A4-3x7", 600, {.start = 4, .offset_x_mm = 1.2, .offset_y_mm = -0.7, .text = true}, false, 25},
        {"Velmora Letter-3x10", 300, {.start = 9, .offset_x_mm = -0.9, .offset_y_mm = 1.6}, true, 25},
    };
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.label);
        const test::TempFolder folder;
        folder.Write("lines.csv", csv);
        std::ostringstream offset;
        offset << c.options.offset_x_mm << "," << c.options.offset_y_mm;
        std::vector<std::string> argv{VELMORA_CLI_PATH, "sheet", "lines.csv", "-o", "sheet.pdf",
                                      "--template", c.label, "--dpi", std::to_string(c.dpi),
                                      "--start", std::to_string(c.options.start), "--offset",
                                      offset.str()};
        if (c.options.text)
            argv.push_back("--text");
        if (c.border)
            argv.push_back("--border");
        const test::ProcessResult result = test::RunProcess(argv, {}, folder.Path());
        ASSERT_EQ(result.exit_code, 0) << result.err;
        SheetOptions options = c.options;
        options.dpi = c.dpi;
        const LabelTemplate label = TemplateCatalogue().Find(c.label);
        CheckSheet(c, label, SheetLayout(label, options), lines, folder);
    }
}

TEST(TrueSizePage, RasterisedAtItsResolution)
{
    const test::TempFolder folder;
    folder.Write("page.pdf", TrueSizePdf({12, 345, -67}, 612, 792, 600, 6));
    const std::string info = RunTool({Tool("pdfinfo"), folder / "page.pdf"});
    EXPECT_NE(info.find("Page size:       612 x 792 pts (letter)"), std::string::npos) << info;
    const std::string text = RunTool({Tool("pdftotext"), folder / "page.pdf", "-"});
    EXPECT_NE(text.find("12 345 -67"), std::string::npos) << text;
    RunTool({Tool("gs"), "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pgmraw", "-r600",
         "-dGraphicsAlphaBits=1", "-dTextAlphaBits=1", "-sOutputFile=" + folder / "page.pgm",
         folder / "page.pdf"});
    const Raster raster = ReadPgm(folder / "page.pgm");
    ASSERT_EQ(raster.width, 5100);
    ASSERT_EQ(raster.height, 6600);
    // 1680 x 840 dots centred: corner at (1710, 2880).
    const BarPattern pattern = CodeNumbers(12, 345, -67);
    int wrong = 0;
    for (int y = -2; y < 842; ++y)
        for (int x = -2; x < 1682; ++x) {
            const bool inside = x >= 0 && y >= 0 && x < 1680 && y < 840;
            wrong += raster.Black(1710 + x, 2880 + y) != (inside && test::ExpectedBlack(pattern, x / 6, y / 6));
        }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace velmora
