// SPDX-License-Identifier: MIT
#include "cli/json.h"

#include <cstdio>

namespace velmora::cli {
namespace {

// Length of the valid UTF-8 sequence starting at text[at], or 0 when it is not valid.
std::size_t Utf8Length(std::string_view text, std::size_t at) noexcept
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    // Range allowed for the second byte; later bytes keep 80 to BF. The narrower ranges below
    // refuse overlong forms (E0 80, F0 80) and values above U+10FFFF (F4 90).
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80)
        return 1;
    // C0 and C1 could only begin overlong forms, so they fall to the last branch along with stray
    // continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // Subtracting keeps the test free of overflow; a sequence cut off by the end of the text is
    // invalid.
    if (text.size() - at < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

}  // namespace

std::string JsonString(std::string_view text)
{
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        const std::size_t length = Utf8Length(text, at);
        if (length == 0) {
            out += "\\ufffd";
            ++at;
            continue;
        }
        if (length > 1) {
            // Multi-byte characters go out unescaped, which JSON allows.
            out.append(text.substr(at, length));
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
        at += length;
    }
    out += '"';
    return out;
}

std::string JsonNumbers(const std::array<std::int32_t, 3>& numbers)
{
    std::string json = "[";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            json += ',';
        json += std::to_string(numbers[i]);
    }
    json += ']';
    return json;
}

}  // namespace velmora::cli
