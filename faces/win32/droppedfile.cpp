// SPDX-License-Identifier: MIT
#include "faces/win32/droppedfile.h"

#include <utility>

namespace velmora::win32 {

namespace {

// Finds two shell32.dll functions at run time and uses them to take one file name from a drop
// handle, then releases the handle; either pointer may be null, so each is tested before its call.
struct DropFunctions {
    UINT(WINAPI* query)(HDROP, UINT, LPWSTR, UINT) = nullptr;
    void(WINAPI* finish)(HDROP) = nullptr;
};

const DropFunctions& Shell()
{
    // Initialised once, on the first call, so a failed load is not tried again. The library is
    // never freed, which keeps the pointers valid.
    static const DropFunctions functions = [] {
        DropFunctions found;
        HMODULE shell = LoadLibraryExW(L"shell32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (shell == nullptr) return found;
        found.query = reinterpret_cast<decltype(found.query)>(
            reinterpret_cast<void*>(GetProcAddress(shell, "DragQueryFileW")));
        found.finish = reinterpret_cast<decltype(found.finish)>(
            reinterpret_cast<void*>(GetProcAddress(shell, "DragFinish")));
        return found;
    }();
    return functions;
}

}  // namespace

std::optional<std::wstring> TakeDroppedFile(HDROP drop)
{
    const DropFunctions& shell = Shell();
    std::optional<std::wstring> name;
    // Index 0xFFFFFFFF asks for the number of files, not a name.
    if (shell.query != nullptr && shell.query(drop, 0xFFFFFFFF, nullptr, 0) > 0) {
        const UINT length = shell.query(drop, 0, nullptr, 0);
        // The length leaves out the terminating null: a name of 12 characters needs a buffer of
        // 13, and the count copied then trims the text back to 12.
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        text.resize(shell.query(drop, 0, text.data(), length + 1));
        if (!text.empty()) name = std::move(text);
    }
    // DragFinish frees the drop's memory, which is all it does.
    if (shell.finish != nullptr)
        shell.finish(drop);
    else
        GlobalFree(drop);
    return name;
}

}  // namespace velmora::win32
