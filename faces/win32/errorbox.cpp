// SPDX-License-Identifier: MIT
#include "faces/win32/errorbox.h"

#include "faces/window/layout.h"
#include "engine/barcode/failure.h"
#include "faces/window/texts.h"
#include "system/windows/widetext.h"

namespace velmora::win32 {

void ShowError(HWND fallbackOwner) noexcept
{
    HWND owner = GetActiveWindow();
    if (owner == nullptr) owner = fallbackOwner;
    HWND focus = GetFocus();
    try {
        const std::wstring text = WideForDisplay(window::ErrorBoxText(std::current_exception()));
        const std::wstring caption = WideForDisplay(layout::kTitle);
        MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
    } catch (...) {
        // Not even the text could be made: memory is exhausted. The system's own box needs none.
        MessageBoxW(owner, window::kOutOfMemoryBox.data(), L"Velmora", MB_OK | MB_ICONERROR);
    }
    if (owner != nullptr && IsWindow(owner) && IsWindowVisible(owner)) SetActiveWindow(owner);
    if (focus != nullptr && IsWindow(focus)) SetFocus(focus);
}

}  // namespace velmora::win32
