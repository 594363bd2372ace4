// SPDX-License-Identifier: MIT
#include "tests/sheet_pdf.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <regex>

#include "tests/picture_oracle.h"

namespace velmora::test {
namespace {

// Takes a sheet document apart by its own offsets, so wrong bookkeeping shows up as a test
// failure. ParseSheetPdf goes from startxref to the table, stores the text of each object whose
// header stands at its offset, then lists the pages. Content and Image work from those stored
// texts and throw std::out_of_range for a number that is not there. IntegerAfter serves them all:
// it reads the integer after the first place a key occurs and gives -1 without one.
// CompareWithPicture takes an image already unpacked.
int IntegerAfter(const std::string& text, const std::string& key)
{
    const std::size_t at = text.find(key);
    if (at == std::string::npos)
        return -1;
    return std::atoi(text.c_str() + at + key.size());
}

}  // namespace

SheetPdf ParseSheetPdf(const std::string& pdf)
{
    SheetPdf doc;
    EXPECT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
    const std::size_t startxref = pdf.rfind("startxref\n");
    if (startxref == std::string::npos) {
        ADD_FAILURE() << "no startxref";
        return doc;
    }
    const auto xref = static_cast<std::size_t>(std::atoll(pdf.c_str() + startxref + 10));
    EXPECT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
    // 7 skips "xref\n0 " to reach the entry count, as 10 above skips "startxref\n".
    const int count = std::atoi(pdf.c_str() + xref + 7);
    // Entries of 20 bytes after "xref\n0 N\n" and the free entry.
    std::size_t entry = pdf.find('\n', xref + 5) + 1 + 20;
    // Entry 0 is the free one, so objects run from 1 to count - 1. The step of 20 sits in the loop
    // header, so the continue after a bad object still moves on to the next entry.
    for (int number = 1; number < count; ++number, entry += 20) {
        EXPECT_EQ(pdf.compare(entry + 10, 10, " 00000 n \n"), 0) << number;
        const auto offset = static_cast<std::size_t>(std::atoll(pdf.c_str() + entry));
        const std::string head = std::to_string(number) + " 0 obj\n";
        if (pdf.compare(offset, head.size(), head) != 0) {
            ADD_FAILURE() << "object " << number << " not at its offset " << offset;
            continue;
        }
        const std::size_t body = offset + head.size();
        const std::size_t end = pdf.find("endobj\n", body);
        doc.objects[number] = pdf.substr(body, end - body);
    }
    EXPECT_NE(pdf.find("trailer\n<< /Size " + std::to_string(count) + " /Root 1 0 R /Info "), std::string::npos);
    const std::string& tree = doc.objects[2];
    const std::size_t kids = tree.find("/Kids [");
    if (kids == std::string::npos) {
        ADD_FAILURE() << "no /Kids";
        return doc;
    }
    std::size_t at = kids + 7;
    while (tree[at] != ']') {
        doc.pages.push_back(std::atoi(tree.c_str() + at));
        // A reference has to be followed by a space, the last one too: in "3 0 R 5 0 R ]" the
        // steps land on 5 and then on the bracket that ends the loop.
        at = tree.find(" 0 R ", at) + 5;
    }
    EXPECT_EQ(IntegerAfter(tree, "/Count "), static_cast<int>(doc.pages.size()));
    return doc;
}

std::string SheetPdf::Content(int page) const
{
    const std::string& object = objects.at(page);
    const int contents = IntegerAfter(object, "/Contents ");
    const std::string& stream = objects.at(contents);
    const int length = IntegerAfter(stream, "/Length ");
    const std::size_t start = stream.find("stream\n") + 7;
    return stream.substr(start, static_cast<std::size_t>(length));
}

PdfImage SheetPdf::Image(int object) const
{
    const std::string& text = objects.at(object);
    PdfImage image;
    const std::size_t start = text.find(">>\nstream\n");
    image.dictionary = text.substr(0, start);
    image.width = IntegerAfter(image.dictionary, "/Width ");
    image.height = IntegerAfter(image.dictionary, "/Height ");
    const int length = IntegerAfter(image.dictionary, "/Length ");
    const std::string stream = text.substr(start + 10, static_cast<std::size_t>(length));
    EXPECT_EQ(text.compare(start + 10 + static_cast<std::size_t>(length), 11, "\nendstream\n"), 0);

    // One filter byte, then the samples packed eight to a byte: 280 samples take 1 + 35 = 36
    // bytes.
    const std::size_t stride = 1 + (static_cast<std::size_t>(image.width) + 7) / 8;
    std::vector<std::uint8_t> rows(stride * static_cast<std::size_t>(image.height));
    uLongf size = static_cast<uLongf>(rows.size());
    const int status = uncompress(rows.data(), &size, reinterpret_cast<const Bytef*>(stream.data()),
                                  static_cast<uLong>(stream.size()));
    EXPECT_EQ(status, Z_OK) << "object " << object;
    EXPECT_EQ(size, rows.size());
    // The row above the first counts as zeros, as in PNG prediction.
    std::vector<std::uint8_t> above(stride - 1, 0), row(stride - 1);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* raw = rows.data() + static_cast<std::size_t>(y) * stride;
        for (std::size_t i = 0; i + 1 < stride; ++i) {
            switch (raw[0]) {
            case 0: row[i] = raw[1 + i]; break;
            // Filter Up adds the byte above modulo 256: 250 + 10 gives 4.
            case 2: row[i] = static_cast<std::uint8_t>(raw[1 + i] + above[i]); break;
            default: ADD_FAILURE() << "filter " << int{raw[0]}; return image;
            }
        }
        // The leftmost sample is the highest bit, and 0 is black: sample 10 is bit 5 of byte 1.
        for (int x = 0; x < image.width; ++x)
            image.black.push_back((row[static_cast<std::size_t>(x) / 8] >> (7 - x % 8) & 1) == 0);
        above = row;
    }
    return image;
}

std::string CompareWithPicture(const PdfImage& image, const BarPattern& pattern, int scale)
{
    if (image.width != 280 * scale || image.height != 140 * scale)
        return "size " + std::to_string(image.width) + " x " + std::to_string(image.height);
    // Integer division maps samples to pixels: at scale 3, samples 6 to 8 belong to pixel 2.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if ((image.black[static_cast<std::size_t>(y * image.width + x)] != 0) !=
                ExpectedBlack(pattern, x / scale, y / scale))
                return "sample (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "";
}

}  // namespace velmora::test
