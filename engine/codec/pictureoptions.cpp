// SPDX-License-Identifier: MIT
#include "engine/codec/pictureoptions.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/barcode/failure.h"
#include "engine/barcode/numberentry.h"

namespace velmora {

void CheckPictureOptions(const PictureOptions& options)
{
    if (options.scale < 1 || options.scale > kMaxScale)
        throw std::invalid_argument(std::string(Text(Reason::kScaleOutOfRange)));
    if (options.dpi < 0 || options.dpi > kMaxDpi)
        throw std::invalid_argument(std::string(Text(Reason::kDpiOutOfRange)));
}

std::int32_t PixelsPerMetre(int dpi) noexcept
{
    // One inch is 0.0254 m exactly.
    return static_cast<std::int32_t>((static_cast<std::int64_t>(dpi) * 10000 + 127) / 254);
}

double PointsPerPixel(const PictureOptions& options) noexcept
{
    // The 72.0 makes this a floating-point division; in integers, 72 / 96 would be 0 instead of
    // 0.75.
    return 72.0 * options.scale / (options.dpi != 0 ? options.dpi : kDefaultDpi);
}

std::string DecimalText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", std::round(value * 10000) / 10000);
    std::string result = text;
    // The fixed four decimals guarantee a point, which stops the stripping: "100.0000" becomes
    // "100." and then "100", not "1".
    result.erase(result.find_last_not_of('0') + 1);
    if (result.back() == '.')
        result.pop_back();
    // A tiny negative value rounds to "-0.0000", which is stripped to "-0".
    return result == "-0" ? "0" : result;
}

void AppendNumber(std::string& text, int value)
{
    char digits[16];
    // to_chars writes no terminating null, so the end pointer gives the length.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, end);
}

std::string PictureTitle(const std::array<std::int32_t, 3>& numbers)
{
    return "Velmora " + NumbersText(numbers);
}

}  // namespace velmora
