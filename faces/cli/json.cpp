// SPDX-License-Identifier: MIT
#include "faces/cli/json.h"

#include <cstdio>

#include "engine/barcode/utf8.h"

namespace velmora::cli {

// Writes strings and number triples as JSON text, copying valid multi-byte UTF-8 unchanged.
std::string JsonString(std::string_view text)
{
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        const std::size_t length = Utf8Length(text, at);
        if (length == 0) {
            // Only one byte is skipped, so decoding resumes at the very next one, and a broken
            // sequence can give several replacement characters.
            out += "\\ufffd";
            ++at;
            continue;
        }
        if (length > 1) {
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
