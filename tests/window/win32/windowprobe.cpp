// SPDX-License-Identifier: MIT
// windowprobe: asks Windows about the running Velmora window, for the end-to-end check under wine.
//
//   windowprobe rect                 outer rectangle of the main window: "left top width height"
//   windowprobe state                "normal", "maximized" or "minimized"
//   windowprobe style                "fixed" when the window has neither a sizing border nor a
//                                    maximise box, "sizable" otherwise
//   windowprobe control NAME         screen rectangle of a control named as in the layout table
//   windowprobe text NAME            a control's text (UTF-8)
//   windowprobe focus                name of the control that has the keyboard focus
//   windowprobe client               screen rectangle of the main window's client area
//   windowprobe scroll               positions of its horizontal and vertical scroll bars, or
//                                    "none" for a bar that is not shown
//   windowprobe size WIDTH HEIGHT    resizes the window (keeping its corner) as a user's drag would
//   windowprobe move LEFT TOP        moves the window
//   windowprobe show maximize|minimize|restore
//   windowprobe close                asks the window to close
//   windowprobe errorbox             caption and text of the open error box, one per line
//   windowprobe savedialog           outer rectangle of the open save dialog
//   windowprobe dialogtexts          caption, then the texts of the OK and Cancel buttons of the
//                                    open save dialog, one per line
//   windowprobe monitor              rectangle of the main window's monitor
//   windowprobe colours              the system's button face, window, window text and button text
//                                    colours, as RRGGBB
//   windowprobe colours F W WT BT    sets those four colours (RRGGBB), as a theme change does:
//                                    every top-level window gets WM_SYSCOLORCHANGE
//   windowprobe clipboard FILE       the clipboard's device-independent bitmap as a BMP file
//   windowprobe clipboard FILE NAME  the clipboard's data of the registered format NAME ("PNG",
//                                    "image/svg+xml"), as it is
//   windowprobe putclipboard [png FILE] [dib FILE] [text TEXT]
//                                    replaces the clipboard's content with the PNG file's bytes
//                                    (format "PNG"), the BMP file's bitmap (CF_DIB: the file
//                                    without its 14-byte header) and the UTF-8 text
//
// Exit status 0 on success, 1 when the window (or box, dialog, bitmap) is not there, 2 on misuse.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "faces/window/layout.h"

namespace {

HWND MainWindow()
{
    return FindWindowW(L"VelmoraMainWindow", L"Velmora");
}

void PrintRect(const RECT& rect)
{
    std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left,
                rect.bottom - rect.top);
}

std::string Utf8(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

std::wstring TextOf(HWND window)
{
    // WM_GETTEXT reaches controls of another process, unlike GetWindowText.
    const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const auto copied = SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                                     reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

HWND Control(HWND window, std::string_view name)
{
    for (const auto& info : velmora::layout::kControls)
        if (info.name == name) return GetDlgItem(window, info.id);
    return nullptr;
}

const char* NameOf(HWND control)
{
    const int id = GetDlgCtrlID(control);
    for (const auto& info : velmora::layout::kControls)
        if (info.id == id) return info.name.data();
    return "";
}

struct DialogSearch {
    DWORD process;
    const wchar_t* caption;
    HWND found;
};

BOOL CALLBACK MatchDialog(HWND candidate, LPARAM data)
{
    auto* wanted = reinterpret_cast<DialogSearch*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(candidate, &process);
    wchar_t className[16] = {};
    GetClassNameW(candidate, className, 16);
    if (process != wanted->process || lstrcmpW(className, L"#32770") != 0 ||
        !IsWindowVisible(candidate))
        return TRUE;
    if (wanted->caption != nullptr && TextOf(candidate) != wanted->caption) return TRUE;
    wanted->found = candidate;
    return FALSE;
}

// A top-level dialog window of the program, other than the main window, with the given caption
// (any caption when null).
HWND OwnedDialog(HWND window, const wchar_t* caption)
{
    DialogSearch search{0, caption, nullptr};
    GetWindowThreadProcessId(window, &search.process);
    EnumWindows(&MatchDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int SaveClipboard(const char* path)
{
    if (!OpenClipboard(nullptr)) return 1;
    HANDLE data = GetClipboardData(CF_DIB);
    int status = 1;
    if (data != nullptr) {
        const auto size = static_cast<std::uint32_t>(GlobalSize(data));
        const auto* dib = static_cast<const unsigned char*>(GlobalLock(data));
        if (dib != nullptr && size >= 40) {
            std::uint32_t header = 0;
            std::memcpy(&header, dib, 4);
            std::uint32_t colours = 0;
            std::memcpy(&colours, dib + 32, 4);
            const std::uint32_t offset = 14 + header + colours * 4;
            const std::uint32_t fileSize = 14 + size;
            unsigned char fileHeader[14] = {'B', 'M'};
            std::memcpy(fileHeader + 2, &fileSize, 4);
            std::memcpy(fileHeader + 10, &offset, 4);
            if (FILE* file = std::fopen(path, "wb")) {
                std::fwrite(fileHeader, 1, sizeof fileHeader, file);
                std::fwrite(dib, 1, size, file);
                status = std::fclose(file) == 0 ? 0 : 1;
            }
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return status;
}

int SaveClipboardFormat(const char* path, const char* name)
{
    const UINT format = RegisterClipboardFormatA(name);
    if (format == 0 || !OpenClipboard(nullptr)) return 1;
    HANDLE data = GetClipboardData(format);
    int status = 1;
    const auto* bytes = data != nullptr ? static_cast<const unsigned char*>(GlobalLock(data)) : nullptr;
    if (bytes != nullptr) {
        if (FILE* file = std::fopen(path, "wb")) {
            std::fwrite(bytes, 1, GlobalSize(data), file);
            status = std::fclose(file) == 0 ? 0 : 1;
        }
        GlobalUnlock(data);
    }
    CloseClipboard();
    return status;
}

constexpr int kThemeColours[] = {COLOR_BTNFACE, COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_BTNTEXT};

int Colours(int count, char** values)
{
    if (count == 0) {
        for (const int element : kThemeColours) {
            const COLORREF colour = GetSysColor(element);
            std::printf("%02x%02x%02x%s", GetRValue(colour), GetGValue(colour), GetBValue(colour),
                        element == COLOR_BTNTEXT ? "\n" : " ");
        }
        return 0;
    }
    if (count != 4) return 2;
    COLORREF colours[4];
    for (int i = 0; i < 4; ++i) {
        const unsigned long rgb = std::strtoul(values[i], nullptr, 16);
        colours[i] = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    return SetSysColors(4, kThemeColours, colours) ? 0 : 1;
}

std::wstring Wide(const char* utf8)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size > 0 ? size : 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text.data(), size);
    text.resize(text.size() - 1);
    return text;
}

std::vector<unsigned char> FileBytes(const char* path)
{
    std::vector<unsigned char> bytes;
    if (FILE* file = std::fopen(path, "rb")) {
        unsigned char buffer[65536];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.insert(bytes.end(), buffer, buffer + got);
        std::fclose(file);
    }
    return bytes;
}

bool Put(UINT format, const void* data, std::size_t size)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (memory == nullptr) return false;
    std::memcpy(GlobalLock(memory), data, size);
    GlobalUnlock(memory);
    if (SetClipboardData(format, memory) != nullptr) return true;
    GlobalFree(memory);
    return false;
}

int PutClipboard(int count, char** items)
{
    if (count == 0 || count % 2 != 0) return 2;
    if (!OpenClipboard(nullptr)) return 1;
    bool put = EmptyClipboard() != 0;
    for (int i = 0; put && i < count; i += 2) {
        const std::string_view kind = items[i];
        if (kind == "png") {
            const std::vector<unsigned char> bytes = FileBytes(items[i + 1]);
            put = !bytes.empty() && Put(RegisterClipboardFormatW(L"PNG"), bytes.data(), bytes.size());
        } else if (kind == "dib") {
            const std::vector<unsigned char> bytes = FileBytes(items[i + 1]);
            put = bytes.size() > 14 && Put(CF_DIB, bytes.data() + 14, bytes.size() - 14);
        } else if (kind == "text") {
            const std::wstring text = Wide(items[i + 1]);
            put = Put(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        } else {
            CloseClipboard();
            return 2;
        }
    }
    CloseClipboard();
    return put ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    const std::string_view command = argv[1];
    if (command == "colours") return Colours(argc - 2, argv + 2);
    if (command == "putclipboard") return PutClipboard(argc - 2, argv + 2);
    HWND window = MainWindow();
    if (window == nullptr) return 1;
    RECT rect;
    if (command == "rect") {
        GetWindowRect(window, &rect);
        PrintRect(rect);
    } else if (command == "state") {
        std::puts(IsZoomed(window) ? "maximized" : IsIconic(window) ? "minimized" : "normal");
    } else if (command == "style") {
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
        std::puts((style & (WS_THICKFRAME | WS_MAXIMIZEBOX)) != 0 ? "sizable" : "fixed");
    } else if (command == "control" && argc == 3) {
        HWND control = Control(window, argv[2]);
        if (control == nullptr) return 1;
        GetWindowRect(control, &rect);
        PrintRect(rect);
    } else if (command == "text" && argc == 3) {
        HWND control = Control(window, argv[2]);
        if (control == nullptr) return 1;
        std::puts(Utf8(TextOf(control)).c_str());
    } else if (command == "focus") {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return 1;
        std::puts(info.hwndFocus != nullptr ? NameOf(info.hwndFocus) : "");
    } else if (command == "client") {
        GetClientRect(window, &rect);
        MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
        PrintRect(rect);
    } else if (command == "scroll") {
        const auto style = GetWindowLongPtrW(window, GWL_STYLE);
        auto position = [&](int bar, LONG_PTR shown) {
            return (style & shown) != 0 ? std::to_string(GetScrollPos(window, bar)) : "none";
        };
        std::printf("%s %s\n", position(SB_HORZ, WS_HSCROLL).c_str(),
                    position(SB_VERT, WS_VSCROLL).c_str());
    } else if (command == "size" && argc == 4) {
        SetWindowPos(window, nullptr, 0, 0, std::atoi(argv[2]), std::atoi(argv[3]),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (command == "move" && argc == 4) {
        SetWindowPos(window, nullptr, std::atoi(argv[2]), std::atoi(argv[3]), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (command == "show" && argc == 3) {
        const std::string_view how = argv[2];
        ShowWindow(window, how == "maximize" ? SW_MAXIMIZE
                           : how == "minimize" ? SW_MINIMIZE
                                               : SW_RESTORE);
    } else if (command == "close") {
        PostMessageW(window, WM_CLOSE, 0, 0);
    } else if (command == "errorbox") {
        HWND box = OwnedDialog(window, L"Velmora");
        if (box == nullptr) return 1;
        std::printf("%s\n%s\n", Utf8(TextOf(box)).c_str(),
                    Utf8(TextOf(GetDlgItem(box, 0xFFFF))).c_str());
    } else if (command == "savedialog") {
        HWND dialog = OwnedDialog(window, nullptr);
        if (dialog == nullptr || TextOf(dialog) == L"Velmora") return 1;
        GetWindowRect(dialog, &rect);
        PrintRect(rect);
    } else if (command == "dialogtexts") {
        HWND dialog = OwnedDialog(window, nullptr);
        if (dialog == nullptr || TextOf(dialog) == L"Velmora") return 1;
        std::printf("%s\n%s\n%s\n", Utf8(TextOf(dialog)).c_str(),
                    Utf8(TextOf(GetDlgItem(dialog, IDOK))).c_str(),
                    Utf8(TextOf(GetDlgItem(dialog, IDCANCEL))).c_str());
    } else if (command == "monitor") {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
        PrintRect(info.rcMonitor);
    } else if (command == "clipboard" && argc == 3) {
        return SaveClipboard(argv[2]);
    } else if (command == "clipboard" && argc == 4) {
        return SaveClipboardFormat(argv[2], argv[3]);
    } else {
        return 2;
    }
    return 0;
}
