// SPDX-License-Identifier: MIT
#include "faces/window/printpage.h"

#include <algorithm>
#include <cmath>

#include "engine/barcode/drawing.h"
#include "engine/codec/pictureoptions.h"
#include "engine/labels/labeltemplate.h"
#include "engine/labels/sheetlayout.h"

namespace velmora::window {
namespace {

// The sheets' default scale at a resolution; past the sheets' largest resolution, the largest
// scale.
int TrueSizeScale(int dpi)
{
    return dpi <= kMaxDpi ? DefaultScale(dpi) : kMaxScale;
}

// The page at these scales, whether or not it fits.
PrintPage Place(const PrintDevice& device, int kx, int ky)
{
    PrintPage page;
    page.scale_x = kx;
    page.scale_y = ky;
    page.width = static_cast<long long>(kPictureWidth) * kx;
    page.height = static_cast<long long>(kPictureHeight) * ky;
    page.font_points = TextSize(static_cast<double>(page.height) * kPointsPerInch / device.dpi_y);
    const double text_dots = page.font_points * device.dpi_y / kPointsPerInch;
    page.text_height = std::llround(text_dots);
    const long long gap = std::llround(text_dots / 4);
    const long long block = page.height + gap + page.text_height;
    page.x = (device.paper_width - page.width) / 2 - device.printable_x;
    page.y = (device.paper_height - block) / 2 - device.printable_y;
    page.text_top = page.y + page.height + gap;
    return page;
}

bool Fits(const PrintDevice& device, const PrintPage& page)
{
    return page.x >= 0 && page.y >= 0 && page.x + page.width <= device.printable_width &&
           page.text_top + page.text_height <= device.printable_height;
}

}  // namespace

std::optional<PrintPage> LayOutPrintPage(const PrintDevice& device)
{
    if (device.dpi_x <= 0 || device.dpi_y <= 0)
        return std::nullopt;
    const int kx = TrueSizeScale(device.dpi_x);
    const int ky = TrueSizeScale(device.dpi_y);
    // Smaller together, keeping their ratio as near as whole numbers allow.
    for (int step = std::max(kx, ky); step >= 1; --step) {
        const int sx = std::max(1, kx * step / std::max(kx, ky));
        const int sy = std::max(1, ky * step / std::max(kx, ky));
        const PrintPage page = Place(device, sx, sy);
        if (Fits(device, page))
            return page;
    }
    return std::nullopt;
}

}  // namespace velmora::window
