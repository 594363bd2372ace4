// SPDX-License-Identifier: MIT
#include "system/windows/widetext.h"

#include <windows.h>

#include <climits>

namespace velmora::win32 {

// Converts text between UTF-8 and UTF-16, calling the Windows function twice: with no buffer to
// learn the length, then to fill a string of that length. Sizes are passed explicitly, so no
// terminator is counted. WideFromUtf8 refuses bad input, while the other two replace it.
bool WideFromUtf8(std::string_view utf8, std::wstring& out)
{
    out.clear();
    // Handled first because the Windows call fails on a length of 0, which would make an empty
    // text look invalid.
    if (utf8.empty())
        return true;
    if (utf8.find('\0') != std::string_view::npos || utf8.size() > INT_MAX)
        return false;
    const int size = static_cast<int>(utf8.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size,
                                             nullptr, 0);
    if (length <= 0)
        return false;
    out.resize(static_cast<std::size_t>(length));
    return ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, out.data(),
                                 length) == length;
}

std::wstring WideForDisplay(std::string_view utf8)
{
    // The API counts in int, so a longer text gives an empty result, as does an empty one.
    if (utf8.empty() || utf8.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(utf8.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), length);
    return out;
}

std::string Utf8FromWide(std::wstring_view wide)
{
    // One UTF-16 unit becomes at most 3 bytes of UTF-8 (a surrogate pair, two units, becomes 4),
    // so the length fits an int.
    if (wide.empty() || wide.size() > INT_MAX / 3)
        return {};
    const int size = static_cast<int>(wide.size());
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr,
                                             nullptr);
    if (length <= 0)
        return {};
    std::string out(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, out.data(), length, nullptr, nullptr);
    return out;
}

}  // namespace velmora::win32
