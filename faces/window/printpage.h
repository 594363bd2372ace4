// SPDX-License-Identifier: MIT
// The page Ctrl+P prints: the picture shown at true size in whole device dots, centred on the
// paper, with its three numbers as a line of text under it. Both windows draw what this says.
//
// Each picture pixel becomes kx x ky device dots, kx and ky whole numbers: on a printer of the
// same resolution across and down (nearly all) kx = ky = k, so that the narrow bar is exactly 3k
// dots and the wide bar 6k. k is the label sheets' default (engine/labels/sheetlayout.h): the
// whole number that brings the picture nearest kDefaultCodeWidthMm wide at the device's
// resolution (2, 3 and 6 at 203, 300 and 600 dpi); where the printable area cannot hold the
// picture and its text at that size, the largest smaller k that fits. The text line is
// TextSize(the picture's height) points high, a quarter of that below the picture; the picture and
// the text together are centred on the paper (not on the printable area, whose margins differ
// from side to side on many printers), the picture's corner on whole dots.
//
// The device is given as its drawing surface knows it: resolution in dots per inch, the paper's
// size and the printable area's place and size on it, all in dots. Every place returned is in dots
// from the printable area's top-left corner, the origin of a printer's drawing surface.
#pragma once

#include <optional>
#include <string>

namespace velmora::window {

struct PrintDevice {
    int dpi_x = 0;
    int dpi_y = 0;
    long long paper_width = 0;
    long long paper_height = 0;
    long long printable_x = 0;  // the printable area's top-left corner on the paper
    long long printable_y = 0;
    long long printable_width = 0;
    long long printable_height = 0;
};

struct PrintPage {
    int scale_x = 1;  // device dots a picture pixel, across
    int scale_y = 1;  // and down
    long long x = 0;  // the picture's top-left corner
    long long y = 0;
    long long width = 0;   // 280 scale_x
    long long height = 0;  // 140 scale_y
    double font_points = 0;  // the text's size
    long long text_top = 0;  // the text line's top, its centre under the picture's
    long long text_height = 0;  // the font's size in dots down
};

// The page, or nothing when the printable area cannot hold the picture at one dot a pixel (a
// device that gives no resolution or no area included).
std::optional<PrintPage> LayOutPrintPage(const PrintDevice& device);

}  // namespace velmora::window
