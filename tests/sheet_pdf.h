// SPDX-License-Identifier: MIT
// A reader of the label sheet PDFs for tests: objects through the cross-reference table, page
// objects, and every image's samples inflated and unpredicted, so that a test can compare them
// with the picture. It knows only what the sheet writer writes and fails the test on anything else.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/barcode/numberentry.h"

namespace velmora::test {

struct PdfImage {
    int width = 0;
    int height = 0;
    std::string dictionary;
    std::vector<std::uint8_t> black;  // one byte a sample, 1 for black, rows top first
};

struct SheetPdf {
    std::map<int, std::string> objects;  // number -> text between "obj" and "endobj"
    std::vector<int> pages;              // page objects, in /Kids order
    std::string Content(int page) const;  // the page's content stream
    PdfImage Image(int object) const;
};

// Parses a whole document; records a test failure and returns what it could on any fault.
SheetPdf ParseSheetPdf(const std::string& pdf);

// Whether the samples are the picture of a pattern at k samples a pixel; "" or the first
// difference.
std::string CompareWithPicture(const PdfImage& image, const BarPattern& pattern, int scale);

}  // namespace velmora::test
