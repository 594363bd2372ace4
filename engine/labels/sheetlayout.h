// SPDX-License-Identifier: MIT
// Where codes go on a page, in whole printer dots.
//
// A code is the 280 x 140 picture with every pixel printed as k x k dots of the printer (k, the
// scale, a whole number from 1 to kMaxScale), so that its narrow bars are exactly 3k dots wide and
// its wide bars 6k. Its corner sits on the printer's dot grid, which starts at the page's
// bottom-left corner: Ghostscript, behind most printing on Linux, rounds a page of a fractional
// number of dots to whole rows (A4's 841.89 pt, 3507.875 dots at 300 dpi, gives 3508 rows) and
// keeps whole dots from the bottom edge, the origin of PDF pages, so the fraction falls at the
// top edge; the left edge is whole on every page.
//
// Each label gets its code centred, at the largest k for which the code and its quiet zone fit
// inside the label, and, with text, the line of numbers below the code within the label too:
//   quiet zone  kQuietZoneMm of white on every side of the code, inside the label (and inside its
//               rounded corners): the margin that keeps the code's frame clear of the label's cut
//               edge when a sheet is fed slightly askew or cut slightly off, and the white a reader
//               needs around the frame to find it. The picture's own frame bracket marks its edge,
//               so the zone need not grow with the code.
//   text line   one line of Helvetica under the code, the font size a tenth of the code's height
//               between 6 and 12 pt (TextSize), the line taking one font size of height below the
//               code (a quarter of it as a gap, then the digits); since the code stays centred in
//               the label, the same height is kept free above the code.
// Labels are filled in template order (row by row from the top), from label `start` (1-based) of
// the first sheet, then every label of the following sheets. The printer offset moves every label,
// and so every code, by (offset_x_mm to the right, offset_y_mm down) before the codes are placed:
// the correction for a printer that prints everything shifted the other way.
//
// Scale for a chosen width: ScaleForWidth gives the whole k whose code is nearest in width
// (ties to the smaller k), at least 1 and at most kMaxScale; DefaultScale the one nearest to
// kDefaultCodeWidthMm.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/labels/labeltemplate.h"

namespace velmora {

inline constexpr double kDefaultCodeWidthMm = 70;
inline constexpr double kQuietZoneMm = 1.5;
inline constexpr int kDefaultSheetDpi = 600;
inline constexpr double kMaxOffsetMm = 20;
inline constexpr double kMinTextSize = 6;   // points
inline constexpr double kMaxTextSize = 12;  // points

// The picture's width at scale k and resolution dpi, in millimetres.
double CodeWidthMm(int dpi, int scale) noexcept;
// The whole k nearest to a width; throws TemplateError for a resolution outside 1..kMaxDpi or a
// width that is not a positive number of at most a metre.
int ScaleForWidth(int dpi, double width_mm);
int DefaultScale(int dpi);
// The font size of the numbers under a code of this height, in points.
double TextSize(double code_height_points) noexcept;

struct SheetOptions {
    int dpi = kDefaultSheetDpi;
    long long start = 1;       // first label of the first sheet, 1-based
    double offset_x_mm = 0;    // to the right
    double offset_y_mm = 0;    // down
    bool text = false;         // the numbers under each code
    int scale = 0;             // 0: the largest k that fits each label; else exactly this k
};

// One label of a sheet and its code.
struct LabelPlace {
    // The label, after the offset, in points from the page's bottom-left corner.
    double x = 0;
    double y = 0;
    // The code's bottom-left corner, in dots from the page's bottom-left corner.
    long long code_x = 0;
    long long code_y = 0;
};

class SheetLayout {
public:
    // Throws TemplateError: a template that cannot be used, a resolution, start or offset out of
    // range, a label too small for the code at k = 1 (or at the k asked), a code off the page.
    SheetLayout(const LabelTemplate& label, const SheetOptions& options);

    const LabelTemplate& Template() const noexcept { return template_; }
    const SheetOptions& Options() const noexcept { return options_; }
    int Scale() const noexcept { return scale_; }
    int CodeWidthDots() const noexcept;
    int CodeHeightDots() const noexcept;
    double PointsPerDot() const noexcept;
    double FontSize() const noexcept { return font_size_; }  // 0 without text
    std::size_t LabelsPerSheet() const noexcept { return places_.size(); }
    const LabelPlace& Place(std::size_t slot) const noexcept { return places_[slot]; }

    // The sheets `lines` labels take from label `start` on: ceil((lines + start - 1) / per sheet).
    static long long PageCount(long long lines, long long start, std::size_t per_sheet) noexcept;

private:
    bool Fits(int scale) const noexcept;

    LabelTemplate template_;
    SheetOptions options_;
    int scale_ = 1;
    double font_size_ = 0;
    std::vector<LabelPlace> places_;
};

}  // namespace velmora
