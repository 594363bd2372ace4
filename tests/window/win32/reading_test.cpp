// SPDX-License-Identifier: MIT
// The Win32 window reading a dropped file, in this process (a drop's memory is this process's
// own): the boxes take the numbers of the first file's code and the window draws them; a file
// without a code brings up the error box naming the file by its full Windows name, and the boxes
// keep their texts. Names outside the ANSI code page are read. Needs a display:
// tests/window/win32/e2e.sh runs it under wine, which also drives Ctrl+V and Ctrl+O by keyboard.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/barcode/drawing.h"
#include "engine/barcode/numberentry.h"
#include "engine/codec/bmpencoder.h"
#include "engine/codec/pictureformat.h"
#include "faces/win32/mainwindow.h"
#include "faces/window/layout.h"
#include "system/windows/widetext.h"

namespace velmora::win32 {
namespace {

// A drop of the files, as the system hands it to a window: a DROPFILES header, then each wide name
// with its NUL, then one more NUL.
HDROP DropOf(const std::vector<std::wstring>& files)
{
    std::wstring names;
    for (const std::wstring& file : files) names += file + L'\0';
    names += L'\0';
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::memcpy(drop + 1, names.data(), names.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

void WriteFile(const std::wstring& path, const Bytes& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    ASSERT_EQ(written, bytes.size());
}

// Watches this thread's windows while a drop is handled: closes the error box when it opens, and
// keeps its text. Only messages that the box's own loop answers are sent to this thread.
class ErrorBoxWatcher {
public:
    ErrorBoxWatcher() : watcher_([this] { Watch(); }) {}
    ~ErrorBoxWatcher() { Finish(); }
    ErrorBoxWatcher(const ErrorBoxWatcher&) = delete;
    ErrorBoxWatcher& operator=(const ErrorBoxWatcher&) = delete;

    // Once the drop has been handled: the error box's text, empty when none came up.
    std::string Text()
    {
        Finish();
        return text_;
    }

private:
    static BOOL CALLBACK FindBox(HWND window, LPARAM found)
    {
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (lstrcmpW(name, L"#32770") != 0 || !IsWindowVisible(window)) return TRUE;
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    void Watch()
    {
        while (!stop_) {
            HWND box = nullptr;
            EnumThreadWindows(thread_, &FindBox, reinterpret_cast<LPARAM>(&box));
            if (box != nullptr) {
                wchar_t text[1024] = {};
                GetDlgItemTextW(box, 0xFFFF, text, 1024);
                text_ = Utf8FromWide(text);
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                break;
            }
            Sleep(20);
        }
        done_ = true;
    }
    void Finish()
    {
        stop_ = true;
        while (!done_) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
            Sleep(5);
        }
        if (watcher_.joinable()) watcher_.join();
    }

    const DWORD thread_ = GetCurrentThreadId();
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::string text_;
    std::thread watcher_;
};

class Win32Drop : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_ = std::make_unique<MainWindow>(GetModuleHandleW(nullptr));
        // Not Initialize: this program has none of velmora.exe's resources (the logo).
        window_->Show(SW_SHOWNORMAL);
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"velmora-dépôt-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder_.c_str(), nullptr);
    }
    void TearDown() override
    {
        window_.reset();
        for (const std::wstring& file : files_) DeleteFileW(file.c_str());
        RemoveDirectoryW(folder_.c_str());
    }

    std::wstring File(const std::wstring& name, const Bytes& bytes)
    {
        const std::wstring path = folder_ + L"\\" + name;
        WriteFile(path, bytes);
        files_.push_back(path);
        return path;
    }
    // Drops the files on the window; the text of the error box it brought up, if any.
    std::string Drop(const std::vector<std::wstring>& files)
    {
        ErrorBoxWatcher watcher;
        SendMessageW(window_->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf(files)), 0);
        return watcher.Text();
    }
    std::string Boxes() const
    {
        std::string texts;
        for (const layout::Control box : {layout::kLeftBox, layout::kMiddleBox, layout::kRightBox}) {
            wchar_t text[64] = {};
            GetWindowTextW(window_->ControlHandle(box), text, 64);
            texts += (texts.empty() ? "" : " ") + Utf8FromWide(text);
        }
        return texts;
    }

    std::unique_ptr<MainWindow> window_;
    std::wstring folder_;
    std::vector<std::wstring> files_;
};

TEST_F(Win32Drop, TheFirstFilesCodeIsTypedAndDrawnElseTheErrorBoxNamesTheFile)
{
    const std::wstring coded = File(L"été 4 5 6.bmp", EncodeBmp(DrawPicture(CodeNumbers(4, 5, 6))));
    const std::wstring other = File(L"7 8 9.png", EncodePicture(CodeNumbers(7, 8, 9), PictureFormat::kPng, {}));
    const std::wstring blank = File(L"blanc.png", EncodePicture(Bitmap(280, 140), PictureFormat::kPng, {}));

    EXPECT_EQ(Drop({coded, other}), "");
    EXPECT_EQ(Boxes(), "4 5 6");
    EXPECT_EQ(window_->Model().NumbersText(), "4 5 6");
    EXPECT_EQ(window_->Model().Picture(), DrawPicture(CodeNumbers(4, 5, 6)));

    EXPECT_EQ(Drop({blank}), Utf8FromWide(blank) + " : aucun code Velmora trouvé.");
    EXPECT_EQ(Boxes(), "4 5 6");
    EXPECT_EQ(window_->Model().NumbersText(), "4 5 6");
}

}  // namespace
}  // namespace velmora::win32
