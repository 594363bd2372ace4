// SPDX-License-Identifier: MIT
#include "faces/win32/savedialog.h"

#include <commctrl.h>
#include <commdlg.h>

#include <vector>

#include "faces/window/layout.h"
#include "faces/window/windowmodel.h"
#include "engine/barcode/failure.h"
#include "faces/window/texts.h"
#include "system/windows/widetext.h"

namespace velmora::win32 {

namespace {

constexpr DWORD kNameCapacity = 32768;

// Moves the dialog into place when it is first activated, once laid out at its own size, through a
// thread-local hook, so the dialog keeps the system's current look (a dialog hook procedure would
// give it the old one). Some systems still adjust the dialog's size while it is being shown, so it
// is placed once more when the activation has been handled, unless the user has moved it already.
struct Placement {
    HMONITOR monitor = nullptr;
    HHOOK hook = nullptr;
    HWND dialog = nullptr;
    POINT placedAt{};
};
thread_local Placement placement;

const UINT kPlaceAgain = RegisterWindowMessageW(L"VelmoraPlaceSaveDialog");

bool IsDialogWindow(HWND window)
{
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    return lstrcmpW(className, L"#32770") == 0;
}

void Place(HWND dialog)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    RECT outer;
    if (!GetMonitorInfoW(placement.monitor, &monitor) || !GetWindowRect(dialog, &outer)) return;
    const RECT& area = monitor.rcMonitor;
    const int left = layout::DialogLeft(area.left, area.right - area.left, outer.right - outer.left);
    const int top = layout::DialogTop(area.top, area.bottom - area.top, outer.bottom - outer.top);
    SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    placement.placedAt = {left, top};
}

LRESULT CALLBACK PlaceAgain(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam,
                            UINT_PTR id, DWORD_PTR)
{
    if (message == kPlaceAgain || message == WM_NCDESTROY) {
        RECT outer;
        if (message == kPlaceAgain && GetWindowRect(dialog, &outer) &&
            outer.left == placement.placedAt.x && outer.top == placement.placedAt.y)
            Place(dialog);
        RemoveWindowSubclass(dialog, &PlaceAgain, id);
        if (message == kPlaceAgain) return 0;
    }
    return DefSubclassProc(dialog, message, wParam, lParam);
}

LRESULT CALLBACK PlaceOnActivation(int code, WPARAM wParam, LPARAM lParam)
{
    auto* window = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_ACTIVATE && placement.dialog == nullptr && IsDialogWindow(window)) {
        placement.dialog = window;
        Place(window);
        if (SetWindowSubclass(window, &PlaceAgain, 1, 0))
            PostMessageW(window, kPlaceAgain, 0, 0);
    }
    return CallNextHookEx(placement.hook, code, wParam, lParam);
}

// The dialog library is loaded the first time the dialog is asked for, not at every start: it
// brings the shell's libraries with it, which would double the time the window takes to appear.
using GetSaveFileNameFunction = BOOL(WINAPI*)(OPENFILENAMEW*);

GetSaveFileNameFunction SystemSaveDialog()
{
    static const auto function = [] {
        HMODULE library = LoadLibraryExW(L"comdlg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (library == nullptr) throw Exception(std::string(window::kSaveDialogUnavailable));
        return reinterpret_cast<GetSaveFileNameFunction>(
            reinterpret_cast<void*>(GetProcAddress(library, "GetSaveFileNameW")));
    }();
    if (function == nullptr) throw Exception(std::string(window::kSaveDialogUnavailable));
    return function;
}

}  // namespace

bool SaveDialog::Execute(HWND owner)
{
    const GetSaveFileNameFunction getSaveFileName = SystemSaveDialog();
    HWND active = GetActiveWindow();
    HWND anchor = active != nullptr ? active : owner;
    HWND focus = GetFocus();

    std::vector<wchar_t> name(kNameCapacity, L'\0');
    FileName.copy(name.data(), std::min<std::size_t>(FileName.size(), kNameCapacity - 1));

    // A "name\0pattern\0" pair for each format offered; c_str() adds the closing NUL of the list.
    std::wstring filter;
    for (const window::SaveFileType& type : window::SaveFileTypes())
        filter += WideForDisplay(type.name) + L'\0' + WideForDisplay(type.pattern) + L'\0';
    const std::wstring defaultExt = WideForDisplay(window::SaveDefaultSuffix());

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = anchor;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = kNameCapacity;
    dialog.lpstrDefExt = defaultExt.c_str();
    dialog.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER;

    placement = {MonitorFromWindow(anchor, MONITOR_DEFAULTTONEAREST), nullptr, nullptr, {}};
    placement.hook = SetWindowsHookExW(WH_CBT, &PlaceOnActivation, nullptr, GetCurrentThreadId());
    const BOOL confirmed = getSaveFileName(&dialog);
    if (placement.hook != nullptr) UnhookWindowsHookEx(placement.hook);
    placement = {};

    if (anchor != nullptr && IsWindow(anchor) && IsWindowVisible(anchor)) SetActiveWindow(anchor);
    if (focus != nullptr && IsWindow(focus)) SetFocus(focus);
    if (!confirmed) return false;
    FileName.assign(name.data());
    return true;
}

}  // namespace velmora::win32
