// SPDX-License-Identifier: MIT
// The Win32 window as a screen reader and a keyboard user find it: every control's name, role and
// description through MSAA (oleacc), the picture's description after each draw, the order of the
// child windows, where a box's label must come right before it, the focus always drawn, the
// system's colours followed around the code, and a change of resolution (WM_DPICHANGED). Needs a display: tests/window/win32/e2e.sh runs
// it under wine on its own. The questions are asked in this process, where the window is (wine
// refuses MSAA questions from another process).
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/barcode/drawing.h"
#include "engine/barcode/numberentry.h"
#include "faces/win32/mainwindow.h"
#include "faces/window/layout.h"
#include "system/windows/widetext.h"
#include "tests/window/accessibletable.h"

namespace velmora::win32 {
namespace {

using testing::ExpectedRole;

constexpr IID kIidAccessible{0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

long RoleOf(ExpectedRole role)
{
    switch (role) {
    case ExpectedRole::kLabel: return ROLE_SYSTEM_STATICTEXT;
    case ExpectedRole::kText: return ROLE_SYSTEM_TEXT;
    case ExpectedRole::kButton: return ROLE_SYSTEM_PUSHBUTTON;
    case ExpectedRole::kImage: return ROLE_SYSTEM_GRAPHIC;
    }
    return 0;
}

struct Spoken {
    std::string name;
    long role = 0;
    std::string description;
    bool found = false;
};

std::string Take(BSTR text)
{
    if (text == nullptr) return {};
    std::string utf8 = Utf8FromWide(text);
    SysFreeString(text);
    return utf8;
}

// What MSAA says of a control, asked as a screen reader asks.
Spoken Ask(HWND control)
{
    Spoken spoken;
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(control, OBJID_CLIENT, kIidAccessible,
                                          reinterpret_cast<void**>(&accessible))) ||
        accessible == nullptr)
        return spoken;
    spoken.found = true;
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (accessible->get_accName(self, &text) == S_OK) spoken.name = Take(text);
    VARIANT role{};
    if (accessible->get_accRole(self, &role) == S_OK && role.vt == VT_I4) spoken.role = role.lVal;
    text = nullptr;
    if (accessible->get_accDescription(self, &text) == S_OK) spoken.description = Take(text);
    accessible->Release();
    return spoken;
}

HWND Named(const MainWindow& window, std::string_view name)
{
    for (const layout::ControlInfo& info : layout::kControls)
        if (info.name == name) return window.ControlHandle(info.control);
    return nullptr;
}

std::string ClassOf(HWND window)
{
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    return Utf8FromWide(name);
}

class Win32Accessibility : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        window_ = std::make_unique<MainWindow>(GetModuleHandleW(nullptr));
        Draw(L"0", L"0", L"0");
    }
    void TearDown() override
    {
        window_.reset();
        CoUninitialize();
    }

    // A draw of the three boxes' texts; only texts that draw (a rejected one opens a modal box).
    void Draw(const wchar_t* left, const wchar_t* middle, const wchar_t* right)
    {
        SetWindowTextW(window_->ControlHandle(layout::kLeftBox), left);
        SetWindowTextW(window_->ControlHandle(layout::kMiddleBox), middle);
        SetWindowTextW(window_->ControlHandle(layout::kRightBox), right);
        window_->DrawBarcode();
    }

    std::unique_ptr<MainWindow> window_;
};

TEST_F(Win32Accessibility, EveryControlHasItsNameRoleAndDescription)
{
    for (const auto& expected : testing::kExpectedAccessible) {
        SCOPED_TRACE(std::string(expected.object));
        HWND control = Named(*window_, expected.object);
        ASSERT_NE(control, nullptr);
        const Spoken spoken = Ask(control);
        ASSERT_TRUE(spoken.found);
        EXPECT_EQ(spoken.name, expected.name);
        EXPECT_EQ(spoken.role, RoleOf(expected.role));
        EXPECT_EQ(spoken.description, expected.description);
    }
}

TEST_F(Win32Accessibility, ThePicturesDescriptionFollowsEachDraw)
{
    HWND picture = window_->ControlHandle(layout::kPicture);
    Draw(L"$FF", L"-7", L" 12");
    EXPECT_EQ(Ask(picture).description, "Code-barres des nombres 255, -7 et 12");
    Draw(L"1", L"2", L"3");
    EXPECT_EQ(Ask(picture).description, "Code-barres des nombres 1, 2 et 3");
}

// Keyboard cues on: the focused control is always drawn with its focus, even after the system
// asks to hide it (as it does when a window is reached with the mouse).
TEST_F(Win32Accessibility, TheFocusIsAlwaysDrawn)
{
    auto hidden = [this] {
        std::string controls;
        for (const layout::Control control : layout::kTabOrder)
            if ((SendMessageW(window_->ControlHandle(control), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) != 0)
                controls += std::string(layout::Info(control).name) + ' ';
        return controls;
    };
    EXPECT_EQ(hidden(), "");
    SendMessageW(window_->Handle(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
    SendMessageW(window_->Handle(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, 0), 0);
    EXPECT_EQ(hidden(), "");
}

// System colours changed while the window runs (a high-contrast theme turned on): the window
// around the code is painted in them, the code keeps its black and white.
TEST_F(Win32Accessibility, SystemColoursChangedWhileRunningAreFollowedExceptByTheCode)
{
    ShowWindow(window_->Handle(), SW_SHOWNOACTIVATE);
    UpdateWindow(window_->Handle());
    const int elements[] = {COLOR_BTNFACE};
    const COLORREF before[] = {GetSysColor(COLOR_BTNFACE)};
    const COLORREF dark[] = {RGB(0x20, 0x20, 0x20)};
    ASSERT_TRUE(SetSysColors(1, elements, dark));
    for (int i = 0; i < 20; ++i) {  // the change reaches the window as messages
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        Sleep(10);
    }
    HWND picture = window_->ControlHandle(layout::kPicture);
    HDC screen = GetDC(picture);
    const COLORREF spare = GetPixel(screen, 280, 20);  // the column right of the code
    const COLORREF frame = GetPixel(screen, 0, 0);      // the code's frame: black
    const COLORREF paper = GetPixel(screen, 1, 20);     // inside it: white
    ReleaseDC(picture, screen);
    SetSysColors(1, elements, before);
    EXPECT_EQ(spare, dark[0]);
    EXPECT_EQ(frame, RGB(0, 0, 0));
    EXPECT_EQ(paper, RGB(255, 255, 255));
}

// Pixels of the picture control, from (left, top), that differ from `expected` shown in
// factor x factor blocks.
int BlockDifference(HWND picture, const Bitmap& expected, int factor, int left = 0, int top = 0)
{
    const int width = expected.Width() * factor;
    const int height = expected.Height() * factor;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC screen = GetDC(picture);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP copy = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, copy);
    BitBlt(memory, 0, 0, width, height, screen, left, top, SRCCOPY);
    int different = 0;
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Color colour = expected.Pixel(x / factor, y / factor);
            const std::uint32_t want = (std::uint32_t{colour.red} << 16) | (std::uint32_t{colour.green} << 8) | colour.blue;
            if ((pixels[y * width + x] & 0xFFFFFF) != want) ++different;
        }
    SelectObject(memory, previous);
    DeleteObject(copy);
    DeleteDC(memory);
    ReleaseDC(picture, screen);
    return different;
}

void Pump()
{
    for (int i = 0; i < 20; ++i) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        Sleep(10);
    }
}

// A control's rectangle in the client area: "left top width height".
std::string PlaceOf(HWND control)
{
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return std::to_string(rect.left) + " " + std::to_string(rect.top) + " " +
           std::to_string(rect.right - rect.left) + " " + std::to_string(rect.bottom - rect.top);
}

// Moved to a screen at 150 %, then 200 % (WM_DPICHANGED, as Windows sends it): the window takes
// the suggested corner and the size of its scaled design, the controls and fonts grow, the picture
// is shown unsmoothed: pixel for pixel, centred, at 150 %, in exact 2 x 2 blocks at 200 %; moved
// back to 100 %, it is exactly as designed again.
TEST_F(Win32Accessibility, AChangeOfResolutionScalesTheWholeWindowWithoutBlur)
{
    HWND window = window_->Handle();
    HWND picture = window_->ControlHandle(layout::kPicture);
    HWND button = window_->ControlHandle(layout::kDrawButton);
    const Bitmap zeros = DrawPicture(CodeNumbers(0, 0, 0));
    ShowWindow(window, SW_SHOWNOACTIVATE);
    RECT client96;
    GetClientRect(window, &client96);

    RECT at150{40, 30, 540, 580};  // the window keeps its own size, at that corner
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&at150));
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    EXPECT_EQ(outer.left, 40);
    EXPECT_EQ(outer.top, 30);
    EXPECT_EQ(client.right, (3 * client96.right + 1) / 2);
    EXPECT_EQ(client.bottom, (3 * client96.bottom + 1) / 2);
    EXPECT_EQ(PlaceOf(button), "24 360 182 38");
    EXPECT_EQ(PlaceOf(picture), "24 120 422 218");
    EXPECT_EQ(BlockDifference(picture, zeros, 1, 70, 35), 0);  // 420 x 210 of room, centred
    EXPECT_EQ(GetWindowLongPtrW(window, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);

    RECT suggested{100, 60, 700, 760};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    EXPECT_EQ(outer.left, 100);
    EXPECT_EQ(outer.top, 60);
    EXPECT_EQ(client.right, 2 * client96.right);
    EXPECT_EQ(client.bottom, 2 * client96.bottom);
    EXPECT_EQ(PlaceOf(button), "32 480 242 50");
    EXPECT_EQ(PlaceOf(picture), "32 160 562 290");
    EXPECT_EQ(PlaceOf(window_->ControlHandle(layout::kMiddleBox)), "256 80 82 42");
    EXPECT_EQ(BlockDifference(picture, zeros, 2), 0);
    EXPECT_EQ(GetScrollPos(window, SB_VERT), 0);
    EXPECT_EQ(GetWindowLongPtrW(window, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);  // all shown

    RECT back{248, 122, 248 + 326, 122 + 356};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&back));
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.left, 248);
    EXPECT_EQ(outer.top, 122);
    EXPECT_EQ(outer.right - outer.left, 326);
    EXPECT_EQ(outer.bottom - outer.top, 356);
    EXPECT_EQ(PlaceOf(button), "16 240 121 25");
    EXPECT_EQ(BlockDifference(picture, zeros, 1), 0);
}

// Where the system looks for a box's name: each label is the child window right before its box.
// The tab stops come first, in tab order.
TEST_F(Win32Accessibility, EachLabelComesRightBeforeItsBoxAndTabStopsInTabOrder)
{
    for (const auto& expected : testing::kExpectedAccessible) {
        if (expected.labelledBy.empty()) continue;
        SCOPED_TRACE(std::string(expected.object));
        HWND label = GetWindow(Named(*window_, expected.object), GW_HWNDPREV);
        EXPECT_EQ(label, Named(*window_, expected.labelledBy));
        EXPECT_EQ(ClassOf(label), "Static");
    }
    std::string tabStops;
    for (HWND child = GetWindow(window_->Handle(), GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if ((GetWindowLongPtrW(child, GWL_STYLE) & WS_TABSTOP) == 0) continue;
        const int id = GetDlgCtrlID(child);
        for (const layout::ControlInfo& info : layout::kControls)
            if (info.id == id) tabStops += std::string(info.name) + ' ';
    }
    EXPECT_EQ(tabStops, "BitBtn1 Button1 code_decimal3 code_decimal2 code_decimal1 ");
}

}  // namespace
}  // namespace velmora::win32
