// SPDX-License-Identifier: MIT
// Texts at the edge of the Windows API: the engine speaks UTF-8, Windows' wide calls UTF-16.
//
// Widen turns UTF-8 into UTF-16 and Narrow the other way; a sequence that is not valid in its
// encoding becomes U+FFFD, the replacement character. Neither throws except for lack of memory.
#pragma once

#include <string>
#include <string_view>

namespace velmora::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace velmora::win32
