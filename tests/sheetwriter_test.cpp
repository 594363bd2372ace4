// SPDX-License-Identifier: MIT
// The label sheet PDF read back object by object: pages, codes as images of exactly the picture
// at k samples a pixel, their places in whole dots, the numbers under them, the outlines.
#include "engine/labels/sheetwriter.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/labels/templatecatalogue.h"
#include "tests/sheet_pdf.h"

namespace velmora {
namespace {

using Numbers = std::array<std::int32_t, 3>;

std::vector<Numbers> Lines(int count)
{
    std::vector<Numbers> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back({i * 37 % 256, -i * 1000003, i % 2 == 0 ? 0x7FFFFFFF : i});
    return lines;
}

// Writes the lines through one SheetWriter into memory and returns the finished PDF. The text is
// complete after Finish, which throws when no line was added, so callers pass at least one.
std::string Sheet(const SheetLayout& layout, const std::vector<Numbers>& lines, SheetStyle style = {})
{
    StringSink sink;
    SheetWriter writer(sink, layout, std::move(style));
    for (const Numbers& numbers : lines)
        writer.Add(numbers);
    writer.Finish();
    EXPECT_EQ(writer.Labels(), static_cast<long long>(lines.size()));
    EXPECT_EQ(writer.Bytes(), sink.text.size());
    return sink.text;
}

TEST(SheetWriter, PagesCodesTextAndOutlines)
{
    const TemplateCatalogue catalogue;
    const LabelTemplate a4 = catalogue.Find(kDefaultTemplateName);
    // Start counts from 1: with 21 places a page, a start of 20 leaves the places of index 19 and
    // 20 on the first page.
    const SheetLayout layout(a4, {.dpi = 600, .start = 20, .offset_x_mm = 0.4, .text = true});
    // The sizes expected below rest on this scale: 280 x 140 pixels at 4 dots each make 1120 x 560
    // dots. Another scale ends the test here.
    ASSERT_EQ(layout.Scale(), 4);
    const std::vector<Numbers> lines = Lines(25);
    const test::SheetPdf pdf = test::ParseSheetPdf(
        Sheet(layout, lines, {.border = true, .title = "Planche d'étiquettes"}));

    ASSERT_EQ(pdf.pages.size(), 3u);  // 2 labels, 21, then 2
    EXPECT_NE(pdf.objects.at(3).find("/BaseFont /Helvetica"), std::string::npos);
    // Captures width, height, x, y and the number in the image's name, in that order.
    const std::regex image_use(R"(q (\d+) 0 0 (\d+) (-?\d+) (-?\d+) cm /I(\d+) Do Q)");
    // Captures font size, x, y and the text, which may hold digits, minus signs and spaces.
    const std::regex text_use(R"(BT /F1 ([\d.]+) Tf ([\d.]+) ([\d.]+) Td \(([-\d ]+)\) Tj ET)");
    std::size_t line = 0;
    for (std::size_t p = 0; p < pdf.pages.size(); ++p) {
        // The page list holds object numbers, so the page's own dictionary is looked up in the
        // object map.
        const std::string& page = pdf.objects.at(pdf.pages[p]);
        EXPECT_NE(page.find("/MediaBox [0 0 595.2756 841.8898]"), std::string::npos);
        const std::string content = pdf.Content(pdf.pages[p]);
        // User space in dots (72 / 600 points), images with whole numbers.
        EXPECT_EQ(content.rfind("q 0.12 0 0 0.12 0 0 cm\n", 0), 0u);
        const std::size_t first_slot = p == 0 ? 19 : 0;
        std::size_t n = 0;
        // The counter n starts again on each page while line runs on through the document, which
        // ties the k-th image drawn to the k-th line added.
        for (std::sregex_iterator it(content.begin(), content.end(), image_use), end; it != end;
             ++it, ++n, ++line) {
            const std::smatch& m = *it;
            const LabelPlace& place = layout.Place(first_slot + n);
            EXPECT_EQ(m[1], "1120");
            EXPECT_EQ(m[2], "560");
            EXPECT_EQ(std::stoll(m[3]), place.code_x);
            EXPECT_EQ(std::stoll(m[4]), place.code_y);
            // The image the name stands for, in this page's resources, shows the line's code.
            const std::string key = "/I" + m[5].str() + " ";
            // The space that ends the key keeps /I1 from matching /I10. What follows is an object
            // reference, and atoi stops after its first number.
            const int object = std::atoi(page.c_str() + page.find(key) + key.size());
            const test::PdfImage image = pdf.Image(object);
            EXPECT_NE(image.dictionary.find("/ColorSpace /DeviceGray /BitsPerComponent 1 "
                                            "/Interpolate false /Filter /FlateDecode"),
                      std::string::npos);
            const Numbers& numbers = lines.at(line);
            EXPECT_EQ(test::CompareWithPicture(
                          image, CodeNumbers(numbers[0], numbers[1], numbers[2]), 4), "")
                << "line " << line;
        }
        EXPECT_EQ(n, p == 1 ? 21u : 2u);
        // One line of numbers under each code, centred on it, not wider than it.
        std::size_t texts = 0;
        for (std::sregex_iterator it(content.begin(), content.end(), text_use), end; it != end;
             ++it, ++texts) {
            const std::smatch& m = *it;
            // By now line has moved past this page's codes, so line - n is the page's first one:
            // on the second page 23 - 21 = 2.
            const Numbers& numbers = lines.at(line - n + texts);
            EXPECT_EQ(m[4], std::to_string(numbers[0]) + " " + std::to_string(numbers[1]) + " " +
                                std::to_string(numbers[2]));
            const double size = std::stod(m[1]);
            // Helvetica widths are in thousandths of the font size: "1 2 3" is 2224 wide, which at
            // size 10 makes 22.24 points.
            const double width = HelveticaWidth(m[4].str()) * size / 1000;
            const LabelPlace& place = layout.Place(first_slot + texts);
            // Half of the code's 1120 dots is added to its left edge, then dots become points at
            // 0.12 each.
            const double centre = (static_cast<double>(place.code_x) + 560) * 0.12;
            EXPECT_NEAR(std::stod(m[2]) + width / 2, centre, 1e-3);
            EXPECT_LE(width, 1120 * 0.12 + 1e-3);
            // The layout's size is an upper limit, as long numbers may need a smaller one to stay
            // within the code's 134.4 points.
            EXPECT_LE(size, layout.FontSize());
            // In PDF user space y grows upwards, so a smaller y is lower on the page.
            EXPECT_LT(std::stod(m[3]), static_cast<double>(place.code_y) * 0.12);  // below the code
        }
        EXPECT_EQ(texts, n);
        // One outline a label printed, with rounded corners (four curves each).
        std::size_t curves = 0;
        // Counts the PDF curve operator. The space before and the line end after it keep the "cm"
        // operator out of the count.
        for (std::size_t at = content.find(" c\n"); at != std::string::npos;
             at = content.find(" c\n", at + 1))
            ++curves;
        EXPECT_EQ(curves, 4 * n);
    }
    EXPECT_EQ(line, lines.size());
    // The title in UTF-16 for its accent.
    bool titled = false;
    for (const auto& [number, object] : pdf.objects)
        titled = titled || object.find("/Title <FEFF0050006C0061006E0063006800650020006400270000E9") !=
                               std::string::npos;
    EXPECT_FALSE(titled);  // the accent is one UTF-16 unit: 00E9
    // FEFF is the byte order mark, then four digits a character: P is 0050, the apostrophe 0027.
    // The flag is still false here when the check above held, so a true value comes from this
    // search.
    for (const auto& [number, object] : pdf.objects)
        titled = titled || object.find("/Title <FEFF0050006C0061006E00630068006500200064002700E9") !=
                               std::string::npos;
    EXPECT_TRUE(titled);
}

TEST(SheetWriter, PageCountsAndNothingToPrint)
{
    const TemplateCatalogue catalogue;
    const LabelTemplate letter = catalogue.Find("Velmora Letter-3x10");
    // A page has 30 places and those skipped before the start count too: from 30, one label ends
    // at place 30 and needs one page, 2 end at 31 and need two, 61 end at 90 and need three.
    for (const auto& [count, start] : {std::pair{1, 1}, {30, 1}, {31, 1}, {1, 30}, {2, 30}, {61, 30}}) {
        const SheetLayout layout(letter, {.dpi = 300, .start = start});
        const test::SheetPdf pdf = test::ParseSheetPdf(Sheet(layout, Lines(count)));
        EXPECT_EQ(static_cast<long long>(pdf.pages.size()),
                  SheetLayout::PageCount(count, start, 30)) << count << " from " << start;
        // Object 3 names the font when numbers are printed; it must exist without them as well.
        EXPECT_EQ(pdf.objects.count(3), 1u);
        EXPECT_EQ(pdf.objects.at(3).find("/Font"), std::string::npos);  // no font without text
    }

    StringSink sink;
    SheetWriter writer(sink, SheetLayout(letter, {}), {});
    try {
        writer.Finish();
        ADD_FAILURE() << "an empty sheet";
    } catch (const TemplateError& error) {
        EXPECT_EQ(error.Message(), "aucune étiquette à imprimer");
    }
    // The refusal has to come before a single byte is written, from the constructor or from
    // Finish.
    EXPECT_EQ(sink.text, "");
}

TEST(SheetWriter, CodesShareCompressedRows)
{
    // The frame and chevron rows are compressed once for all codes: thousands of codes stay
    // small, whatever the scale.
    const TemplateCatalogue catalogue;
    const SheetLayout layout(catalogue.Find("Velmora Rouleau-62x29"), {.dpi = 600, .scale = 4});
    const std::string pdf = Sheet(layout, Lines(2000));
    // One code's uncompressed rows alone would be 1120 / 8 x 560 = 78400 bytes. The average
    // includes the page's share of the file.
    EXPECT_LT(pdf.size() / 2000, 3000u) << pdf.size();
    const test::SheetPdf parsed = test::ParseSheetPdf(pdf);
    ASSERT_EQ(parsed.pages.size(), 2000u);
    const Numbers last = Lines(2000).back();
    // In this layout of one label a page, the last code's image object is numbered two below its
    // page.
    EXPECT_EQ(test::CompareWithPicture(parsed.Image(parsed.pages.back() - 2),
                                       CodeNumbers(last[0], last[1], last[2]), 4), "");
}

TEST(TrueSize, OneCodeCentredWithItsNumbers)
{
    const double a4_width = 595.2756, a4_height = 841.8898;
    const test::SheetPdf pdf = test::ParseSheetPdf(TrueSizePdf({1, 2, 3}, a4_width, a4_height, 600, 6));
    ASSERT_EQ(pdf.pages.size(), 1u);
    // The page is 595.2756 / 72 x 600 = 4960.63 dots wide, and half of that less 840 is 1640.3.
    // Upwards, 7015.75 / 2 - 420 is 3087.9. Rounded, they give the 1640 and 3088 below.
    const std::string content = pdf.Content(pdf.pages[0]);
    // 4961 x 7016 dots: the code's corner at round(centre - half the code).
    EXPECT_NE(content.find("q 1680 0 0 840 1640 3088 cm /I1 Do Q"), std::string::npos) << content;
    EXPECT_NE(content.find("(1 2 3) Tj"), std::string::npos);
    // The title sits in the object with the highest number, as a plain string because it is all
    // ASCII.
    EXPECT_NE(pdf.objects.rbegin()->second.find("/Title (Velmora 1 2 3)"), std::string::npos);
    EXPECT_EQ(test::CompareWithPicture(pdf.Image(4), CodeNumbers(1, 2, 3), 6), "");
    try {
        // 100 points are 35.3 mm, while 1680 dots at 600 dpi already take 71.1 mm, so the page is
        // refused.
        TrueSizePdf({1, 2, 3}, 100, 100, 600, 6);
        ADD_FAILURE() << "a code larger than its page";
    } catch (const TemplateError& error) {
        EXPECT_EQ(error.Message(), "étiquette trop petite pour le code : 35,3 × 35,3 mm, il faut au "
                                   "moins 74,1 × 45,7 mm à 600 ppp");
    }
}

TEST(Helvetica, Widths)
{
    EXPECT_EQ(HelveticaWidth(""), 0);
    EXPECT_EQ(HelveticaWidth("1 2 3"), 3 * 556 + 2 * 278);
    // Two minus signs, 10 + 1 + 1 digits and two spaces: 666 + 6672 + 556 = 7894.
    EXPECT_EQ(HelveticaWidth("-2147483648 0 -1"), 2 * 333 + 12 * 556 + 2 * 278);
    EXPECT_THROW(HelveticaWidth("a"), std::invalid_argument);
}

}  // namespace
}  // namespace velmora
