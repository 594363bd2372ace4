// SPDX-License-Identifier: MIT
#include "engine/labels/sheetlayout.h"

#include <algorithm>
#include <cmath>

#include "engine/barcode/drawing.h"
#include "engine/barcode/scaling.h"
#include "engine/codec/pictureoptions.h"

namespace velmora {
namespace {

// Turns a label template and print options into printer-dot positions for the codes of one sheet.
// The constructor validates its input, picks a scale by testing candidates with Fits, fixes the
// font size, then computes a place for each label, so the scale must be settled before any
// position is. Fits and the constructor both get the text size from TextSize, which keeps the room
// reserved for the line equal to the line later drawn. The free functions serve callers that start
// from a wanted width instead of a label. Lengths are in points inside the class and in
// millimetres in options and messages.
constexpr double kMaxWidthMm = 1000;

void CheckDpi(int dpi)
{
    if (dpi < 1 || dpi > kMaxDpi)
        throw TemplateError(DescribeWith(Reason::kSheetDpiOutOfRange, dpi, kMaxDpi));
}

}  // namespace

double CodeWidthMm(int dpi, int scale) noexcept
{
    // For example, 280 pixels at scale 1 and 600 dpi give 280 * 25.4 / 600 = 11.85 mm. The cast
    // makes the arithmetic floating point, so nothing is truncated.
    return kPictureWidth * static_cast<double>(scale) * kMillimetresPerInch / dpi;
}

int ScaleForWidth(int dpi, double width_mm)
{
    CheckDpi(dpi);
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused too.
    if (!(width_mm > 0 && width_mm <= kMaxWidthMm))
        throw TemplateError(Describe(Reason::kCodeWidthOutOfRange, {MillimetresText(width_mm)}));
    // The width at scale 1 is the step between scales, so the ratio is the ideal fractional scale:
    // 70 mm at 600 dpi gives 70 / 11.85 = 5.91, which becomes 6.
    const double ratio = width_mm / CodeWidthMm(dpi, 1);
    double k = std::floor(ratio);
    // The strict comparison sends an exact half to the smaller scale.
    if (ratio - k > 0.5)
        k += 1;
    // Clamping comes before the conversion, so the int receives a value already in range. It also
    // lifts 0 to 1: 5 mm at 600 dpi has a ratio of 0.42.
    return static_cast<int>(std::clamp(k, 1.0, static_cast<double>(kMaxScale)));
}

int DefaultScale(int dpi)
{
    return ScaleForWidth(dpi, kDefaultCodeWidthMm);
}

double TextSize(double code_height_points) noexcept
{
    return std::clamp(code_height_points / 10, kMinTextSize, kMaxTextSize);
}

long long SheetLayout::PageCount(long long lines, long long start, std::size_t per_sheet) noexcept
{
    if (lines <= 0 || per_sheet == 0)
        return 0;
    const auto per = static_cast<long long>(per_sheet);
    // The skipped labels before start count as used places, and adding per - 1 rounds the division
    // up. With 25 labels from place 20 on sheets of 21: (25 + 19 + 20) / 21 = 3 pages, holding 2,
    // 21 and 2 labels.
    return (lines + start - 1 + per - 1) / per;
}

int SheetLayout::CodeWidthDots() const noexcept
{
    return kPictureWidth * scale_;
}

int SheetLayout::CodeHeightDots() const noexcept
{
    return kPictureHeight * scale_;
}

double SheetLayout::PointsPerDot() const noexcept
{
    return kPointsPerInch / options_.dpi;
}

// The code with its quiet zone, and with text the line below it and as much free above, inside
// the label and its rounded corners.
bool SheetLayout::Fits(int scale) const noexcept
{
    // On a 63.5 x 38.1 mm label at 600 dpi, scale 5 measures 59.27 x 29.63 mm and leaves 2.12 mm
    // at the sides and 4.23 mm at the ends, so it fits. With text the 8.4 pt line takes 2.96 mm
    // more, the ends drop to 1.27 mm, below the quiet zone, and scale 4 is the largest that fits.
    const double dot = PointsPerDot();
    const double width = kPictureWidth * scale * dot;
    const double height = kPictureHeight * scale * dot;
    const double quiet = PointsFromMillimetres(kQuietZoneMm);
    const double line = options_.text ? TextSize(height) : 0;
    // The space left between the block and the label's edges, on each side.
    const double side = (template_.label_width - width) / 2;
    const double end = (template_.label_height - height) / 2 - line;
    if (side < quiet || end < quiet)
        return false;
    // In a rounded corner the block's corner must stay the quiet zone away from the arc.
    const double r = template_.corner_radius;
    // The block's corner lies in the arc's square only when both margins are under the radius. Its
    // distance from the arc's centre is then compared with a circle smaller by the quiet zone.
    // With a 5 mm radius, margins of 1.5 mm pass the straight edges but fail here: hypot(3.5, 3.5)
    // = 4.95 exceeds 3.5.
    if (side < r && end < r)
        return std::hypot(r - side, r - end) <= r - quiet;
    return true;
}

SheetLayout::SheetLayout(const LabelTemplate& label, const SheetOptions& options)
    : template_(label), options_(options)
{
    CheckDpi(options.dpi);
    if (const std::string problem = TemplateProblem(label); !problem.empty())
        throw TemplateError(Describe(Reason::kTemplateRefused, {label.Name(), problem}));
    const std::size_t per_sheet = label.LabelsPerSheet();
    // The first test is needed for 0, which would pass the comparison with per_sheet.
    if (options.start < 1 || static_cast<unsigned long long>(options.start) > per_sheet)
        throw TemplateError(DescribeWith(Reason::kStartOutOfSheet, options.start, per_sheet));
    // Negated like the width check, so a NaN offset is refused.
    if (!(std::abs(options.offset_x_mm) <= kMaxOffsetMm &&
          std::abs(options.offset_y_mm) <= kMaxOffsetMm))
        throw TemplateError(Describe(Reason::kOffsetOutOfRange, {MillimetresText(kMaxOffsetMm)}));
    if (options.scale < 0 || options.scale > kMaxScale)
        throw std::invalid_argument(std::string(Text(Reason::kScaleOutOfRange)));

    scale_ = options.scale != 0 ? options.scale : kMaxScale;
    // The search goes down from the largest scale, so the first fit is the largest. A requested
    // scale is left as it is, and the loop stops at 1 even when 1 does not fit; the test below
    // decides both cases.
    while (!Fits(scale_) && options.scale == 0 && scale_ > 1)
        --scale_;
    const double dot = PointsPerDot();
    if (!Fits(scale_)) {
        const double height = kPictureHeight * scale_ * dot;
        const double quiet = 2 * kQuietZoneMm;
        // Doubled because the line's height is also kept free above the centred code.
        const double line = options.text ? 2 * MillimetresFromPoints(TextSize(height)) : 0;
        throw TemplateError(Describe(
            Reason::kLabelTooSmall,
            {MillimetresText(MillimetresFromPoints(label.label_width)),
             MillimetresText(MillimetresFromPoints(label.label_height)),
             MillimetresText(MillimetresFromPoints(kPictureWidth * scale_ * dot) + quiet),
             MillimetresText(MillimetresFromPoints(height) + quiet + line),
             std::to_string(options.dpi)}));
    }
    // Without text the size stays 0, which SheetWriter takes as the sign to leave out the font and
    // the lines.
    if (options.text)
        font_size_ = TextSize(kPictureHeight * scale_ * dot);

    // Centres in dots, then the corner rounded to the nearest dot: each code's centre is at most
    // half a dot from its label's.
    const double dots_per_point = 1 / dot;
    // Left unrounded, so a code may not reach into a last partial row or column of dots.
    const double page_height_dots = label.page_height * dots_per_point;
    const double page_width_dots = label.page_width * dots_per_point;
    const double shift_x = PointsFromMillimetres(options.offset_x_mm);
    const double shift_y = PointsFromMillimetres(options.offset_y_mm);
    const std::vector<LabelOrigin> origins = label.Origins();
    places_.reserve(origins.size());
    for (std::size_t i = 0; i < origins.size(); ++i) {
        LabelPlace place;
        place.x = origins[i].x + shift_x;
        // Origins count down from the page's top while places count up from its bottom. The offset
        // is added before the flip, so a positive one moves the label down. On a 297 mm page, an
        // origin of 15.15 mm and a height of 38.1 mm give 243.75 mm.
        place.y = label.page_height - (origins[i].y + shift_y) - label.label_height;
        const double centre_x = (place.x + label.label_width / 2) * dots_per_point;
        const double centre_y = (place.y + label.label_height / 2) * dots_per_point;
        // For a label centred 39 mm from the left at 600 dpi, the centre is at 921.26 dots; a code
        // 1400 dots wide starts at 221.26, rounded to 221.
        place.code_x = std::llround(centre_x - CodeWidthDots() / 2.0);
        place.code_y = std::llround(centre_y - CodeHeightDots() / 2.0);
        // Only the code's rectangle is tested, after offset and rounding, and for each place on
        // the sheet, including those before start. The message counts places from 1.
        if (place.code_x < 0 || place.code_y < 0 ||
            static_cast<double>(place.code_x + CodeWidthDots()) > page_width_dots ||
            static_cast<double>(place.code_y + CodeHeightDots()) > page_height_dots)
            throw TemplateError(DescribeWith(Reason::kCodeOffPage, i + 1));
        places_.push_back(place);
    }
}

}  // namespace velmora
