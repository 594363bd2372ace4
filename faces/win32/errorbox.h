// SPDX-License-Identifier: MIT
// The error box: every failure that reaches the user is shown here, and only here.
//
// ShowErrorText shows a message in a modal message box: caption "Velmora", the stop icon, one OK
// button. The box belongs to the application's active window, or to `fallbackOwner` when none of
// its windows is active; afterwards that window is active again and the control that had the
// keyboard focus has it back. ShowError shows the exception being handled that way (call it inside
// a catch block), with the text window::ErrorBoxText gives.
//
// Guarded runs a handler and shows whatever it throws, so that no exception ever leaves a window
// procedure into the system's message dispatch; it returns `failed` when the handler threw.
#pragma once

#include <windows.h>

#include <string_view>
#include <type_traits>
#include <utility>

namespace velmora::win32 {

void ShowErrorText(HWND fallbackOwner, std::string_view text) noexcept;
void ShowError(HWND fallbackOwner) noexcept;

template <typename Handler, typename Result = std::invoke_result_t<Handler>>
Result Guarded(HWND fallbackOwner, Handler&& handler, Result failed = Result{}) noexcept
{
    try {
        return std::forward<Handler>(handler)();
    } catch (...) {
        ShowError(fallbackOwner);
        return failed;
    }
}

template <typename Handler>
    requires std::is_void_v<std::invoke_result_t<Handler>>
void Guarded(HWND fallbackOwner, Handler&& handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        ShowError(fallbackOwner);
    }
}

}  // namespace velmora::win32
