// SPDX-License-Identifier: MIT
#include "engine/labels/sheetwriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/barcode/drawing.h"
#include "engine/barcode/numberentry.h"
#include "engine/codec/pictureoptions.h"

namespace velmora {
namespace {

// Streams a PDF to a sink while labels are being added. The first Add writes the header and the
// fixed objects; each Add writes an image object at once but only collects the drawing commands,
// which ClosePage writes with the page when the sheet is full. Finish closes a partly filled page,
// then writes the page tree, the information, the cross-reference table and the trailer. Objects
// take their numbers from NewObject and their offsets from BeginObject, and the order of these
// calls matters because other objects refer to the numbers. Output goes through Emit, whose byte
// count supplies the offsets.
constexpr std::uint32_t kCatalogue = 1;
constexpr std::uint32_t kPageTree = 2;
constexpr std::uint32_t kFont = 3;
// Offsets are capped at kMaxOffset, which needs 34 bits, so the top bit is free to mark pages.
constexpr std::uint64_t kPageFlag = std::uint64_t{1} << 63;
constexpr std::size_t kFlushAt = 1 << 16;
// The cross-reference table writes offsets in ten digits.
constexpr unsigned long long kMaxOffset = 9'999'999'999;
constexpr double kBorderWidth = 0.25;  // points
// Helvetica's digits rise to 0.703 of the font size; the line keeps a quarter of the font size
// free between the code and the digits' tops.
constexpr double kDigitHeight = 0.703;
constexpr double kTextGap = 0.25;

// A number with up to `decimals` decimals, no trailing zeros.
std::string Number(double value, int decimals = 4)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string result = text;
    // Zeros are stripped only after a decimal point, otherwise 10 printed with no decimals would
    // become 1. So 8.4000 becomes 8.4, and 12.0000 becomes 12 once its point is dropped.
    if (result.find('.') != std::string::npos) {
        result.erase(result.find_last_not_of('0') + 1);
        if (result.back() == '.')
            result.pop_back();
    }
    // A tiny negative value such as -0.00001 rounds to -0.0000 and is stripped to -0.
    return result == "-0" ? "0" : result;
}

// A PDF text string: printable ASCII as a literal string, anything else as UTF-16BE with its
// byte-order mark (invalid UTF-8 bytes become U+FFFD).
std::string TextString(std::string_view text)
{
    // Bytes above 0x7F fail this test whether char is signed or not. An empty text passes and
    // gives an empty literal.
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return c >= 0x20 && c <= 0x7E; });
    if (ascii) {
        std::string out = "(";
        for (char c : text) {
            // These three characters have a meaning inside a PDF literal string and need a
            // backslash.
            if (c == '(' || c == ')' || c == '\\')
                out += '\\';
            out += c;
        }
        return out + ")";
    }
    std::string out = "<FEFF";
    const auto unit = [&](unsigned value) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", value & 0xFFFF);
        out += hex;
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        unsigned code = 0xFFFD;
        // The lead byte gives the sequence length; 0 marks a continuation byte found where a
        // character should start.
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 1) {
            code = lead;
        } else if (length > 1 && i + length <= text.size() && lead <= 0xF4) {
            // The shift keeps just the lead byte's payload bits. For C3 89, C3 & 1F = 3, then 3 <<
            // 6 | 9 = C9, written as 00C9.
            code = lead & (0x7Fu >> length);
            for (std::size_t k = 1; k < length; ++k) {
                const auto next = static_cast<unsigned char>(text[i + k]);
                if ((next & 0xC0) != 0x80) {
                    code = 0xFFFD;
                    // Only the bytes before the bad one are consumed, so that one is read again as
                    // a new start: C3 41 gives FFFD and then 0041.
                    length = k;
                    break;
                }
                code = code << 6 | (next & 0x3Fu);
            }
            // The smallest code point that needs each length. A lower one is an overlong form,
            // such as C0 80 for 0, and is replaced, as are surrogates and values past 10FFFF.
            const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
            if (code != 0xFFFD && (code < least[length] || code > 0x10FFFF ||
                                   (code >= 0xD800 && code <= 0xDFFF)))
                code = 0xFFFD;
        } else {
            // A stray continuation byte, a sequence cut off by the end of the text or a lead above
            // F4 costs one byte and yields one FFFD, so the loop still advances.
            length = 1;
        }
        if (code >= 0x10000) {
            // Beyond FFFF a character takes a surrogate pair: 1F600 less 10000 is F600, whose high
            // bits give D83D and low ten bits DE00.
            unit(0xD800 + ((code - 0x10000) >> 10));
            unit(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            unit(code);
        }
        i += length;
    }
    return out + ">";
}

// A rectangle with rounded corners as a path: four lines and four quarter circles, each drawn as
// a Bézier curve with control points 0.5523 of the radius from its ends.
std::string RoundedRectangle(double x, double y, double w, double h, double r)
{
    // A radius over half a side would make the arcs overlap, so it is limited here; with no radius
    // left, a plain rectangle is enough.
    r = std::min({r, w / 2, h / 2});
    if (r <= 0)
        return Number(x) + " " + Number(y) + " " + Number(w) + " " + Number(h) + " re S\n";
    // Measured from the rectangle's corner instead of the arc's end: for a radius of 10, the
    // control points lie 4.477 from the corner, which is 5.523 from the arc's ends.
    const double c = r * (1 - 0.5523);
    const auto point = [](double px, double py) { return Number(px) + " " + Number(py) + " "; };
    std::string path = point(x + r, y) + "m\n";
    path += point(x + w - r, y) + "l\n";
    path += point(x + w - c, y) + point(x + w, y + c) + point(x + w, y + r) + "c\n";
    path += point(x + w, y + h - r) + "l\n";
    path += point(x + w, y + h - c) + point(x + w - c, y + h) + point(x + w - r, y + h) + "c\n";
    path += point(x + r, y + h) + "l\n";
    path += point(x + c, y + h) + point(x, y + h - c) + point(x, y + h - r) + "c\n";
    path += point(x, y + r) + "l\n";
    path += point(x, y + c) + point(x + c, y) + point(x + r, y) + "c\nh S\n";
    return path;
}

}  // namespace

// Sums fixed advance widths: "12-3" gives 3 * 556 + 333 = 2001. Other characters throw, and
// AddText relies on that: it puts the measured text in a PDF string without escaping.
int HelveticaWidth(std::string_view text)
{
    int width = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            width += 556;
        else if (c == '-')
            width += 333;
        else if (c == ' ')
            width += 278;
        else
            throw std::invalid_argument("caractère sans largeur connue");
    }
    return width;
}

// The sink and the layout are kept by reference and must outlive the writer. The first sheet
// begins at the layout's start label, made 0-based.
SheetWriter::SheetWriter(ByteSink& sink, const SheetLayout& layout, SheetStyle style)
    : sink_(sink), layout_(layout), style_(std::move(style)), images_(layout.Scale()),
      slot_(static_cast<std::size_t>(layout.Options().start - 1))
{
}

std::uint32_t SheetWriter::NewObject()
{
    // Reserves a number with offset 0, so an object can be referred to before it is written, as
    // the page tree is from the first Add until Finish.
    offsets_.push_back(0);
    return static_cast<std::uint32_t>(offsets_.size());
}

void SheetWriter::BeginObject(std::uint32_t object)
{
    if (Bytes() > kMaxOffset)
        throw TemplateError(std::string(Text(Reason::kSheetTooLarge)));
    // The offset is OR-ed in to keep a page flag set beforehand. This works because the slot holds
    // no offset yet, so an object must be begun only once.
    offsets_[object - 1] |= Bytes();
    Emit(std::to_string(object));
    Emit(" 0 obj\n");
}

void SheetWriter::Emit(std::string_view bytes)
{
    buffer_ += bytes;
    if (buffer_.size() >= kFlushAt)
        Flush();
}

void SheetWriter::Flush()
{
    if (buffer_.empty())
        return;
    sink_.Write(buffer_);
    // Moving the count from the buffer to written_ leaves Bytes() unchanged, so offsets don't
    // depend on when flushes happen. If Write throws, neither changes.
    written_ += buffer_.size();
    buffer_.clear();
}

void SheetWriter::Add(const std::array<std::int32_t, 3>& numbers)
{
    if (finished_)
        throw std::logic_error("planche déjà terminée");
    if (!started_) {
        started_ = true;
        // The comment line with four bytes above 127 tells tools that the file is binary.
        Emit("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
        // Reserves 1 and 2 for the catalogue and the page tree. The font must come next to get
        // number 3, because these numbers are written literally in the references.
        NewObject();
        NewObject();
        BeginObject(kCatalogue);
        Emit("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
        if (layout_.FontSize() > 0) {
            NewObject();
            BeginObject(kFont);
            Emit("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>\n"
                 "endobj\n");
        }
    }
    const std::size_t index = images_on_page_;
    // The page's images take consecutive numbers from here, as no other object is created between
    // them. ClosePage computes their references from this first number.
    if (index == 0)
        first_image_ = static_cast<std::uint32_t>(offsets_.size() + 1);

    // The image.
    const std::string& stream =
        images_.Encode(DrawBilevelPicture(CodeNumbers(numbers[0], numbers[1], numbers[2])));
    const std::string width = std::to_string(layout_.CodeWidthDots());
    const std::string height = std::to_string(layout_.CodeHeightDots());
    BeginObject(NewObject());
    // /Length covers the encoded stream alone, not the line break before endstream. Predictor 15
    // declares rows that each begin with a PNG filter byte.
    Emit("<< /Type /XObject /Subtype /Image /Width " + width + " /Height " + height +
         " /ColorSpace /DeviceGray /BitsPerComponent 1 /Interpolate false /Filter /FlateDecode"
         " /DecodeParms << /Predictor 15 /Colors 1 /BitsPerComponent 1 /Columns " + width +
         " >> /Length " + std::to_string(stream.size()) + " >>\nstream\n");
    Emit(stream);
    Emit("\nendstream\nendobj\n");
    ++images_on_page_;

    // Its place, in dots: whole numbers on the printer's grid.
    const LabelPlace& place = layout_.Place(slot_);
    const std::string name = "/I" + std::to_string(index + 1);
    // PDF draws an image in a unit square, so the matrix scales it to the code's size in dots and
    // moves it to its corner.
    content_ += "q " + width + " 0 0 " + height + " " + std::to_string(place.code_x) + " " +
                std::to_string(place.code_y) + " cm " + name + " Do Q\n";
    if (layout_.FontSize() > 0)
        AddText(numbers, place);
    ++labels_;
    // The page is written as soon as its last place is taken, and the next label starts at the
    // first place of a new sheet.
    if (++slot_ == layout_.LabelsPerSheet()) {
        ClosePage();
        slot_ = 0;
    }
}

// The numbers centred under the code, the digits' tops kTextGap font sizes below it; a smaller
// font when the line would be wider than the code.
void SheetWriter::AddText(const std::array<std::int32_t, 3>& numbers, const LabelPlace& place)
{
    const std::string text = NumbersText(numbers);
    const double dot = layout_.PointsPerDot();
    const double code_width = static_cast<double>(layout_.CodeWidthDots()) * dot;
    const double em = HelveticaWidth(text) / 1000.0;
    // At scale 2 and 600 dpi the code is 67.2 pt wide. A line of 30 digits is 16.68 font sizes
    // long, so the layout's 6 pt is reduced to 4.03.
    const double size = std::min(layout_.FontSize(), code_width / em);
    const double x = (static_cast<double>(place.code_x) + layout_.CodeWidthDots() / 2.0) * dot -
                     em * size / 2;
    // The gap uses the layout's font size, not the reduced one, so the digits' tops stay at the
    // same distance below each code; only the baseline follows the reduced size.
    const double y = static_cast<double>(place.code_y) * dot - kTextGap * layout_.FontSize() -
                     kDigitHeight * size;
    texts_ += "BT /F1 " + Number(size) + " Tf " + Number(x) + " " + Number(y) + " Td (" + text +
              ") Tj ET\n";
}

void SheetWriter::ClosePage()
{
    // The page's content: the images in dots, then in points the text and the outlines, drawn
    // from the labels the page holds.
    const LabelTemplate& label = layout_.Template();
    const double dot = layout_.PointsPerDot();
    // Twelve decimals because this factor multiplies large coordinates: at 203 dpi, four decimals
    // would shift a point 2000 dots away by about 0.04 pt. The closing Q returns to points for the
    // outlines and the text.
    std::string content = "q " + Number(dot, 12) + " 0 0 " + Number(dot, 12) + " 0 0 cm\n" +
                          content_ + "Q\n";
    content_.clear();
    // Only the first page can begin past place 0. This must be read before pages_ is increased
    // below.
    const std::size_t first_slot = (pages_ == 0 ? static_cast<std::size_t>(layout_.Options().start - 1) : 0);
    if (style_.border) {
        content += "q " + Number(kBorderWidth) + " w 0 G\n";
        for (std::size_t i = 0; i < images_on_page_; ++i) {
            const LabelPlace& place = layout_.Place(first_slot + i);
            content += RoundedRectangle(place.x, place.y, label.label_width, label.label_height,
                                        label.corner_radius);
        }
        content += "Q\n";
    }

    const std::uint32_t contents = NewObject();
    BeginObject(contents);
    // The length covers both strings, which are emitted back to back as one stream.
    Emit("<< /Length " + std::to_string(content.size() + texts_.size()) + " >>\nstream\n");
    Emit(content);
    Emit(texts_);
    texts_.clear();
    Emit("\nendstream\nendobj\n");

    const std::uint32_t page = NewObject();
    // Set before BeginObject, which adds the offset beside it; Finish finds the pages by this
    // flag.
    offsets_[page - 1] = kPageFlag;
    BeginObject(page);
    Emit("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Number(label.page_width) + " " +
         Number(label.page_height) + "] /Resources << /XObject <<");
    // Names restart at /I1 on each page, matching those Add wrote into the content.
    for (std::size_t i = 0; i < images_on_page_; ++i)
        Emit(" /I" + std::to_string(i + 1) + " " + std::to_string(first_image_ + i) + " 0 R");
    Emit(" >>");
    if (layout_.FontSize() > 0)
        Emit(" /Font << /F1 3 0 R >>");
    Emit(" >> /Contents " + std::to_string(contents) + " 0 R >>\nendobj\n");
    // Zero makes the next Add record a new first image, and tells Finish that no page is open.
    images_on_page_ = 0;
    ++pages_;
}

void SheetWriter::Finish()
{
    if (finished_)
        throw std::logic_error("planche déjà terminée");
    // Without a label no object number has been reserved, so writing the page tree below would
    // index an empty table.
    if (labels_ == 0)
        throw TemplateError(std::string(Text(Reason::kNothingToPrint)));
    finished_ = true;
    // Skipped when the last label filled its sheet, which avoids an empty page at the end.
    if (images_on_page_ > 0)
        ClosePage();

    BeginObject(kPageTree);
    Emit("<< /Type /Pages /Count " + std::to_string(pages_) + " /Kids [");
    // Scanning the flags in number order lists the pages in the order they were written, with no
    // separate list to keep.
    for (std::size_t i = 0; i < offsets_.size(); ++i)
        if ((offsets_[i] & kPageFlag) != 0)
            Emit(std::to_string(i + 1) + " 0 R ");
    Emit("] >>\nendobj\n");
    const std::uint32_t info = NewObject();
    BeginObject(info);
    Emit("<< /Title " + TextString(style_.title) + " /Producer (Velmora) >>\nendobj\n");

    const unsigned long long xref = Bytes();
    // The count is one more than the objects, because entry 0 is the head of the free list.
    Emit("xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n");
    char entry[32];
    for (std::uint64_t offset : offsets_) {
        // Each entry must be exactly 20 bytes, including the space before the line break, because
        // readers jump to entries by position. The page flag is masked off first.
        std::snprintf(entry, sizeof entry, "%010llu 00000 n \n",
                      static_cast<unsigned long long>(offset & ~kPageFlag));
        Emit(entry);
    }
    Emit("trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root 1 0 R /Info " +
         std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
    Flush();
}

std::string TrueSizePdf(const std::array<std::int32_t, 3>& numbers, double paper_width,
                        double paper_height, int dpi, int scale)
{
    LabelTemplate page;
    page.brand = "Velmora";
    page.part = "page";
    page.page_width = paper_width;
    page.page_height = paper_height;
    page.label_width = paper_width;
    page.label_height = paper_height;
    page.grids = {LabelGrid{}};
    SheetOptions options;
    options.dpi = dpi;
    options.scale = scale;
    // Asking for text makes the layout reserve room for the line, so a page too small for code and
    // numbers together is refused.
    options.text = true;
    const SheetLayout layout(page, options);
    StringSink sink;
    SheetWriter writer(sink, layout, SheetStyle{false, PictureTitle(numbers)});
    writer.Add(numbers);
    writer.Finish();
    // sink.text is a member, not a local variable, so without the move the document would be
    // copied.
    return std::move(sink.text);
}

}  // namespace velmora
