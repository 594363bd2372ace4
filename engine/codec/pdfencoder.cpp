// SPDX-License-Identifier: MIT
#include "engine/codec/pdfencoder.h"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/codec/blackrectangles.h"

namespace velmora {
namespace {

// A PDF literal string: parentheses and backslashes escaped, bytes outside printable ASCII as
// octal escapes.
std::string PdfString(std::string_view text)
{
    std::string out = "(";
    for (char c : text) {
        // Without this cast a negative char would be sign-extended and print far more than three
        // octal digits below.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte > 0x7E) {
            // A byte gives a backslash, exactly three digits and the terminating null, five
            // characters in all: 0xE9 becomes \351. The fixed width keeps a digit that follows in
            // the text from being read as part of the escape.
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", byte);
            out += octal;
        } else {
            out += c;
        }
    }
    return out + ")";
}

std::string Content(const Bilevel& bitmap, const PictureOptions& options)
{
    // The matrix below scales by this unit and flips y, then moves the origin up by the page
    // height. At scale 1 and 96 dpi the unit is 0.75, so a picture 140 pixels high gets "0.75 0 0
    // -0.75 0 105 cm": row 0 lands at y = 105, the top edge.
    const double unit = PointsPerPixel(options);
    const std::string w = std::to_string(bitmap.Width());
    const std::string h = std::to_string(bitmap.Height());
    std::string content;
    content.reserve(2048);
    // One unit a pixel, y downwards from the top edge of the page.
    content += "q " + DecimalText(unit) + " 0 0 " + DecimalText(-unit) + " 0 " +
               DecimalText(bitmap.Height() * unit) + " cm\n";
    // White goes down first, as later paint covers earlier paint; "0 g" then sets black once for
    // all the rectangles that follow.
    content += "1 g 0 0 " + w + " " + h + " re f\n0 g\n";
    // Each rectangle filled on its own: some renderers blur the shared edges of rectangles filled
    // as one path, and a barcode needs sharp edges.
    for (const PixelRect& r : BlackRectangles(bitmap)) {
        // The order matters: "re" takes its operands as x, y, width, height.
        for (int value : {r.x, r.y, r.width, r.height}) {
            AppendNumber(content, value);
            content += ' ';
        }
        content += "re f\n";
    }
    // Restores the state saved by the opening "q". The final newline counts in /Length and puts
    // "endstream" on a line of its own.
    content += "Q\n";
    return content;
}

}  // namespace

std::vector<std::uint8_t> EncodePdf(const Bilevel& bitmap, const PictureOptions& options)
{
    CheckPictureOptions(options);
    const double unit = PointsPerPixel(options);
    const std::string content = Content(bitmap, options);
    // The object at index i is written as number i + 1, and references such as "4 0 R" are fixed
    // text, so reordering or inserting an entry means renumbering them, along with /Root and /Info
    // in the trailer.
    const std::array<std::string, 5> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + DecimalText(bitmap.Width() * unit) +
            " " + DecimalText(bitmap.Height() * unit) +
            "] /Resources << >> /Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
            "endstream",
        "<< /Title " + PdfString(options.title) + " /Producer (Velmora) >>",
    };

    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::array<std::size_t, objects.size()> offsets{};
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so that it points at the object's number. The
        // header is 15 bytes long, so the first offset is 15.
        offsets[i] = pdf.size();
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    // One entry more than there are objects: entry 0 heads the list of free objects, with
    // generation 65535.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        const std::string digits = std::to_string(offset);
        // A cross-reference entry is exactly 20 bytes, with the space before the newline counted;
        // readers find entries by multiplication. Offset 15 is padded to 0000000015.
        pdf += std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R /Info 5 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return {pdf.begin(), pdf.end()};
}

}  // namespace velmora
