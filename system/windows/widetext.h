// SPDX-License-Identifier: MIT
// Text at the edge of the Windows API: the program keeps every text in UTF-8 and hands the system
// UTF-16 in its wide-character (W) calls. Windows builds only.
#pragma once

#include <string>
#include <string_view>

namespace velmora::win32 {

// The UTF-16 form of a UTF-8 text; false (and `out` unspecified) when the text is not valid UTF-8
// or holds a NUL character, which no name given to the system may hold.
bool WideFromUtf8(std::string_view utf8, std::wstring& out);

// The UTF-16 form of a text to show: bytes that are no UTF-8 become U+FFFD, a NUL stays.
std::wstring WideForDisplay(std::string_view utf8);

// The UTF-8 form of a UTF-16 text; an unpaired surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace velmora::win32
