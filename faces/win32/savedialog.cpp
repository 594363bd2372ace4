// SPDX-License-Identifier: MIT
#include "faces/win32/savedialog.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <string>
#include <string_view>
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

// The dialog library is loaded the first time a dialog is asked for, not at every start: it
// brings the shell's libraries with it, which would double the time the window takes to appear.
using FileDialogFunction = BOOL(WINAPI*)(OPENFILENAMEW*);

FileDialogFunction SystemDialog(const char* name, std::string_view unavailable)
{
    static const HMODULE library = LoadLibraryExW(L"comdlg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    const auto function = library == nullptr ? nullptr
                                              : reinterpret_cast<FileDialogFunction>(
                                                    reinterpret_cast<void*>(GetProcAddress(library, name)));
    if (function == nullptr) throw Exception(std::string(unavailable));
    return function;
}

// Shows a dialog whose owner, filter and flags are set, with the name buffer of `fileName`; true
// and the name in `fileName` when confirmed. Afterwards the owner is active again and the control
// that had the focus has it back.
bool ShowPlaced(FileDialogFunction show, HWND owner, OPENFILENAMEW& dialog, std::wstring& fileName)
{
    HWND active = GetActiveWindow();
    HWND anchor = active != nullptr ? active : owner;
    HWND focus = GetFocus();

    std::vector<wchar_t> name(kNameCapacity, L'\0');
    fileName.copy(name.data(), std::min<std::size_t>(fileName.size(), kNameCapacity - 1));
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = anchor;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = kNameCapacity;

    placement = {MonitorFromWindow(anchor, MONITOR_DEFAULTTONEAREST), nullptr, nullptr, {}};
    placement.hook = SetWindowsHookExW(WH_CBT, &PlaceOnActivation, nullptr, GetCurrentThreadId());
    const BOOL confirmed = show(&dialog);
    if (placement.hook != nullptr) UnhookWindowsHookEx(placement.hook);
    placement = {};

    if (anchor != nullptr && IsWindow(anchor) && IsWindowVisible(anchor)) SetActiveWindow(anchor);
    if (focus != nullptr && IsWindow(focus)) SetFocus(focus);
    if (!confirmed) return false;
    fileName.assign(name.data());
    return true;
}

}  // namespace

bool SaveDialog::Execute(HWND owner)
{
    const FileDialogFunction getSaveFileName = SystemDialog("GetSaveFileNameW", window::kSaveDialogUnavailable);
    // A "name\0pattern\0" pair for each format offered; c_str() adds the closing NUL of the list.
    std::wstring filter;
    for (const window::SaveFileType& type : window::SaveFileTypes())
        filter += WideForDisplay(type.name) + L'\0' + WideForDisplay(type.pattern) + L'\0';
    const std::wstring defaultExt = WideForDisplay(window::SaveDefaultSuffix());

    OPENFILENAMEW dialog{};
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrDefExt = defaultExt.c_str();
    dialog.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER;
    return ShowPlaced(getSaveFileName, owner, dialog, FileName);
}

bool OpenDialog::Execute(HWND owner)
{
    const FileDialogFunction getOpenFileName = SystemDialog("GetOpenFileNameW", window::kOpenDialogUnavailable);
    // One type, its name showing its patterns as Windows programs do (« Images (*.bmp *.png …) »),
    // then the patterns joined by ";".
    std::wstring patterns, shown;
    for (const std::string& pattern : window::OpenFilePatterns()) {
        patterns += (patterns.empty() ? L"" : L";") + WideForDisplay(pattern);
        shown += (shown.empty() ? L"" : L" ") + WideForDisplay(pattern);
    }
    const std::wstring filter =
        WideForDisplay(window::kOpenFilterName) + L" (" + shown + L")" + L'\0' + patterns + L'\0';
    const std::wstring title = WideForDisplay(window::kOpenDialogTitle);

    OPENFILENAMEW dialog{};
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrTitle = title.c_str();
    dialog.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER | OFN_FILEMUSTEXIST |
                   OFN_PATHMUSTEXIST;
    return ShowPlaced(getOpenFileName, owner, dialog, FileName);
}

}  // namespace velmora::win32
