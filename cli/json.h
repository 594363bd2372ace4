// The little JSON that velmora-cli prints: strings, written by hand (one object a line).
#pragma once

#include <string>
#include <string_view>

namespace velmora::cli {

// The text as a JSON string literal, quotes included: '"', '\' and control characters escaped,
// each byte that is not part of valid UTF-8 replaced by U+FFFD.
std::string JsonString(std::string_view text);

}  // namespace velmora::cli
