// SPDX-License-Identifier: MIT
// The little JSON that velmora-cli prints: strings, written by hand (one object a line).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::cli {

// The text as a JSON string literal, quotes included: '"', '\' and control characters escaped,
// each byte that is not part of valid UTF-8 replaced by U+FFFD.
std::string JsonString(std::string_view text);

// Three numbers as a JSON array: [1,2,3].
std::string JsonNumbers(const std::array<std::int32_t, 3>& numbers);

}  // namespace velmora::cli
