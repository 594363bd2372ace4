// SPDX-License-Identifier: MIT
#include "faces/win32/errorbox.h"

#include <exception>
#include <new>
#include <string>

#include "faces/window/layout.h"
#include "faces/window/texts.h"
#include "system/windows/widetext.h"

namespace velmora::win32 {

namespace {

// The message as the system's box shows it; the error text itself is made by the caller, which
// may fail for want of memory (then `text` is null and the box says so without building any text).
void ShowBox(HWND fallbackOwner, const std::string* text) noexcept
{
    HWND owner = GetActiveWindow();
    if (owner == nullptr) owner = fallbackOwner;
    HWND focus = GetFocus();
    try {
        if (text == nullptr) throw std::bad_alloc();
        const std::wstring wide = WideForDisplay(*text);
        const std::wstring caption = WideForDisplay(layout::kTitle);
        MessageBoxW(owner, wide.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
    } catch (...) {
        // Not even the text could be made: memory is exhausted. The system's own box needs none.
        MessageBoxW(owner, window::kOutOfMemoryBox.data(), L"Velmora", MB_OK | MB_ICONERROR);
    }
    if (owner != nullptr && IsWindow(owner) && IsWindowVisible(owner)) SetActiveWindow(owner);
    if (focus != nullptr && IsWindow(focus)) SetFocus(focus);
}

}  // namespace

void ShowErrorText(HWND fallbackOwner, std::string_view text) noexcept
{
    try {
        const std::string copy(text);
        ShowBox(fallbackOwner, &copy);
    } catch (...) {
        ShowBox(fallbackOwner, nullptr);
    }
}

void ShowError(HWND fallbackOwner) noexcept
{
    try {
        const std::string text = window::ErrorBoxText(std::current_exception());
        ShowBox(fallbackOwner, &text);
    } catch (...) {
        ShowBox(fallbackOwner, nullptr);
    }
}

}  // namespace velmora::win32
