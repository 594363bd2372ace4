// SPDX-License-Identifier: MIT
// Label sheets as one PDF document, written as a stream: each page goes to the sink as soon as
// its last label is added, so memory stays the same whatever the number of labels (only the
// cross-reference table grows, by one 8-byte offset an object).
//
// The document (PDF 1.4):
//   1            catalogue
//   2            page tree, written last: /Kids of every page, /Count
//   3            the font Helvetica (one of the standard fonts, not embedded), when text is asked
//   per page     one image object per label, then the page's content stream, then the page
//                (/MediaBox the template's page, /Resources its images and the font)
//   last         document information: /Title, /Producer (Velmora)
//   a cross-reference table and trailer.
// Each code is an image of 280k x 140k samples, one bit each, DeviceGray, /Interpolate false,
// compressed (engine/labels/codeimage.h), drawn at exactly 280k x 140k dots with its corner on
// the dot grid: the content stream sets user space to dots (72 / dpi points a unit) and places
// each image with whole numbers. With text, the three numbers follow under the code as one line,
// centred with Helvetica's own widths, at the layout's font size or smaller when the line would
// be wider than the code. With borders, every label's outline (its rounded corners too) is drawn
// as a 0.25 pt line on the label's edge, the quiet zone away from the code.
// Labels fill the template from the layout's first label; a page holds the labels of one sheet.
// A document cannot pass 10 GB (the table's offsets have ten digits): Add then throws
// TemplateError, about five million labels in.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/labels/codeimage.h"
#include "engine/labels/sheetlayout.h"

namespace velmora {

// Where the bytes of a document go (a file being written, memory in tests). Write throws to stop
// the writing.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void Write(std::string_view bytes) = 0;
};

// A sink that keeps the bytes.
class StringSink : public ByteSink {
public:
    void Write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

struct SheetStyle {
    bool border = false;
    std::string title = "Velmora";  // the document's title, UTF-8
};

class SheetWriter {
public:
    SheetWriter(ByteSink& sink, const SheetLayout& layout, SheetStyle style);

    // One label for the three numbers given left, middle, right. Nothing is written before the
    // first label.
    void Add(const std::array<std::int32_t, 3>& numbers);
    // Writes the last page and the end of the document; throws TemplateError when no label was
    // added ("aucune étiquette à imprimer"). Nothing may be added after.
    void Finish();

    long long Labels() const noexcept { return labels_; }
    long long Pages() const noexcept { return pages_; }
    unsigned long long Bytes() const noexcept { return written_ + buffer_.size(); }

private:
    std::uint32_t NewObject();
    void BeginObject(std::uint32_t object);
    void Emit(std::string_view bytes);
    void Flush();
    void AddText(const std::array<std::int32_t, 3>& numbers, const LabelPlace& place);
    void ClosePage();

    ByteSink& sink_;
    const SheetLayout& layout_;
    SheetStyle style_;
    CodeImageEncoder images_;
    std::string buffer_;
    unsigned long long written_ = 0;
    // The offset of every object (index = number - 1); the top bit marks pages.
    std::vector<std::uint64_t> offsets_;
    std::string content_;         // the open page's images, in dots
    std::string texts_;           // the open page's lines of numbers, in points
    std::uint32_t first_image_ = 0;
    std::size_t images_on_page_ = 0;
    std::size_t slot_ = 0;        // the next label's place on the sheet
    long long labels_ = 0;
    long long pages_ = 0;
    bool started_ = false;
    bool finished_ = false;
};

// The width of a text of digits, '-' and spaces in Helvetica, in thousandths of the font size.
int HelveticaWidth(std::string_view text);

// One page of paper_width x paper_height points with one code at scale k centred on it and the
// three numbers under it: what the windows print. Throws TemplateError when the code and its text
// do not fit the page.
std::string TrueSizePdf(const std::array<std::int32_t, 3>& numbers, double paper_width,
                        double paper_height, int dpi, int scale);

}  // namespace velmora
