// SPDX-License-Identifier: MIT
#include "engine/codec/svgencoder.h"

#include <array>
#include <charconv>
#include <string>
#include <string_view>

#include "engine/codec/blackrectangles.h"

namespace velmora {
namespace {

// Only element content is made fit here: quotes pass unchanged, so the result must not go inside
// an attribute value. Bytes of multi-byte UTF-8 characters never match a case and are copied as
// they are.
std::string XmlText(std::string_view text)
{
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

// Without a resolution the result is a bare number: 280 pixels at scale 2 give "560".
std::string Length(int pixels, const PictureOptions& options)
{
    if (options.dpi == 0)
        return std::to_string(pixels * options.scale);
    return DecimalText(pixels * PointsPerPixel(options)) + "pt";
}

// One rectangle's element, put together in a buffer and appended at once: the rectangles are
// most of the file.
void AppendRect(std::string& svg, const PixelRect& r)
{
    // The fixed texts take 37 characters and the numbers at most 44, so 81 of the 128 are used at
    // most. put() checks no bounds, so longer texts need this sum redone.
    std::array<char, 128> element;  // the texts below and four numbers of at most 11 characters
    std::size_t size = 0;
    const auto put = [&](std::string_view text) {
        text.copy(element.data() + size, text.size());
        size += text.size();
    };
    // to_chars writes no terminating zero; the end it returns, less the buffer's start, is the new
    // size.
    const auto number = [&](int value) {
        size = static_cast<std::size_t>(
            std::to_chars(element.data() + size, element.data() + element.size(), value).ptr -
            element.data());
    };
    put("<rect x=\"");
    number(r.x);
    put("\" y=\"");
    number(r.y);
    put("\" width=\"");
    number(r.width);
    put("\" height=\"");
    number(r.height);
    put("\"/>\n");
    svg.append(element.data(), size);
}

}  // namespace

std::vector<std::uint8_t> EncodeSvg(const Bilevel& bitmap, const PictureOptions& options)
{
    CheckPictureOptions(options);
    const std::string w = std::to_string(bitmap.Width());
    const std::string h = std::to_string(bitmap.Height());
    std::string svg;
    svg.reserve(4096);
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"";
    svg += Length(bitmap.Width(), options);
    svg += "\" height=\"";
    svg += Length(bitmap.Height(), options);
    // The viewBox stays in unscaled bitmap pixels, so rectangle coordinates need no scaling; scale
    // and resolution act only through width and height.
    svg += "\" viewBox=\"0 0 " + w + " " + h + "\" shape-rendering=\"crispEdges\">\n";
    svg += "<title>" + XmlText(options.title) + "</title>\n";
    // Painted first, so the black rectangles land on top; they inherit the group's fill, which is
    // why AppendRect writes no colour.
    svg += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#fff\"/>\n<g fill=\"#000\">\n";
    for (const PixelRect& r : BlackRectangles(bitmap))
        AppendRect(svg, r);
    svg += "</g>\n</svg>\n";
    return {svg.begin(), svg.end()};
}

}  // namespace velmora
