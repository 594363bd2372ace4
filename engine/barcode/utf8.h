// SPDX-License-Identifier: MIT
// UTF-8 as the program checks it before showing, quoting or parsing a text: well-formed sequences only (no
// overlong forms, no surrogates, nothing above U+10FFFF).
#pragma once

#include <cstddef>
#include <string_view>

namespace velmora {

// Length of the valid UTF-8 sequence that starts at text[at] (1 for ASCII), or 0 when the bytes
// there are no valid sequence. `at` must be less than text.size().
std::size_t Utf8Length(std::string_view text, std::size_t at) noexcept;

}  // namespace velmora
