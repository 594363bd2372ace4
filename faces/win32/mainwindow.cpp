// SPDX-License-Identifier: MIT
#include "faces/win32/mainwindow.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "faces/win32/accessible.h"
#include "faces/win32/bitmaps.h"
#include "faces/win32/clipboard.h"
#include "faces/win32/droppedfile.h"
#include "faces/win32/errorbox.h"
#include "faces/win32/printing.h"
#include "faces/window/accessibility.h"
#include "faces/window/shortcuts.h"
#include "faces/window/texts.h"
#include "system/windows/widetext.h"

namespace velmora::win32 {

namespace {

using layout::Control;
using layout::Kind;

// A fixed window: caption, system menu and minimise box, no sizing border, no maximise box.
constexpr DWORD kWindowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

// Posted when the window has been maximised: the state is left once that change is handled.
constexpr UINT kLeaveMaximized = WM_APP + 1;
// Asked before WM_DPICHANGED (Windows 10 1703): the window's size at the new resolution.
constexpr UINT kGetDpiScaledSize = 0x02E4;
constexpr int kScrollLine = 8;
// The state of keyboard cues in which the focus and accelerators are always drawn.
constexpr WPARAM kShowFocus = MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL);

int CALLBACK NoteFamilyFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;  // one is enough
}

// The first family of the window's list that the system has.
std::wstring WindowFamily(HDC screen)
{
    for (const std::string_view name : layout::kFontFamilies) {
        const std::wstring family = WideForDisplay(name);
        LOGFONTW wanted{};
        wanted.lfCharSet = DEFAULT_CHARSET;
        lstrcpynW(wanted.lfFaceName, family.c_str(), LF_FACESIZE);
        bool found = false;
        EnumFontFamiliesExW(screen, &wanted, &NoteFamilyFound, reinterpret_cast<LPARAM>(&found), 0);
        if (found) return family;
    }
    return {};
}

HFONT MakeFont(const std::wstring& family, int pixels, int weight)
{
    return CreateFontW(-pixels, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, family.c_str());
}

// A box selects its whole text when the focus comes to it from another control of the window,
// unless a press of the left mouse button on it brought the focus.
HWND boxBeingClicked = nullptr;

LRESULT CALLBACK AutoSelectProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                UINT_PTR id, DWORD_PTR)
{
    switch (message) {
    case WM_LBUTTONDOWN: {
        boxBeingClicked = box;
        const LRESULT result = DefSubclassProc(box, message, wParam, lParam);
        boxBeingClicked = nullptr;
        return result;
    }
    case WM_SETFOCUS: {
        const LRESULT result = DefSubclassProc(box, message, wParam, lParam);
        const auto previous = reinterpret_cast<HWND>(wParam);
        if (box != boxBeingClicked && previous != nullptr &&
            GetAncestor(previous, GA_ROOT) == GetAncestor(box, GA_ROOT))
            SendMessageW(box, EM_SETSEL, 0, -1);
        return result;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(box, &AutoSelectProc, id);
        break;
    default:
        break;
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

bool IsEdit(HWND window)
{
    wchar_t className[8] = {};
    GetClassNameW(window, className, 8);
    return lstrcmpiW(className, L"Edit") == 0;
}

bool IsEditWithSelection(HWND window)
{
    if (!IsEdit(window)) return false;
    DWORD start = 0, end = 0;
    SendMessageW(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return start != end;
}

// The keys a text box keeps: Ctrl+C with text selected copies that text; Ctrl+V pastes the
// clipboard's text, as any text box does, and is the window's only for a picture without text.
bool IsTextBoxKey(window::Command command, HWND target)
{
    if (command == window::Command::kCopy) return IsEditWithSelection(target);
    if (command == window::Command::kPaste)
        return IsEdit(target) && (ClipboardHoldsText() || !ClipboardHoldsPicture());
    return false;
}

bool IsKeyDown(int key)
{
    return (GetKeyState(key) & 0x8000) != 0;
}

// The resolution of the window's screen: GetDpiForWindow where the system has it (Windows 10
// 1607 and later), the system's resolution otherwise.
int WindowDpi(HWND window)
{
    using Function = UINT(WINAPI*)(HWND);
    static const auto function = reinterpret_cast<Function>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (function != nullptr) {
        if (const UINT dpi = function(window); dpi != 0) return static_cast<int>(dpi);
    }
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : layout::kDesignedPixelsPerInch;
}

// What the frame and caption bar of the window add to its client area at a resolution.
SIZE FrameExtra(HWND window, int dpi)
{
    using Function = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto function = reinterpret_cast<Function>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)) & ~(WS_HSCROLL | WS_VSCROLL);
    const auto extended = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    RECT rect{0, 0, 0, 0};
    if (function != nullptr)
        function(&rect, style, FALSE, extended, static_cast<UINT>(dpi));
    else
        AdjustWindowRectEx(&rect, style, FALSE, extended);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

// The control whose name the label gives, or null when it names none.
std::optional<Control> LabelledBy(Control label)
{
    for (const window::AccessibleInfo& row : window::kAccessible)
        if (row.label == label && row.control != label) return row.control;
    return std::nullopt;
}

// The command of Ctrl and the key, if the window has one.
std::optional<window::Command> ShortcutCommand(WPARAM key)
{
    for (const window::Shortcut& shortcut : window::kShortcuts)
        if (key == static_cast<WPARAM>(shortcut.letter)) return shortcut.command;
    return std::nullopt;
}

}  // namespace

MainWindow::MainWindow(HINSTANCE instance) : instance_(instance)
{
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, WideForDisplay(layout::kIconResource).c_str());
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    RegisterClassExW(&windowClass);

    const std::wstring title = WideForDisplay(layout::kTitle);
    // Files dropped anywhere on the window come to it (WM_DROPFILES).
    CreateWindowExW(WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES, kClassName, title.c_str(),
                    kWindowStyle, layout::kLeft, layout::kTop,
                    layout::kCreatedWidth, layout::kCreatedHeight, nullptr, nullptr, instance,
                    this);
    if (hwnd_ == nullptr) throw Exception(std::string(window::kCannotCreateWindow));
    if (!scale_.IsIdentity()) {
        // Its place in the units of its screen, whole on that screen.
        SetWindowPos(hwnd_, nullptr, scale_(layout::kLeft), scale_(layout::kTop), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The first size notification, before the window is first shown: a hidden window gets its
    // own only from ShowWindow, after activation has given a control the focus.
    OnSize(SIZE_RESTORED);
    KeepOnScreen();
}

MainWindow::~MainWindow()
{
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
    if (windowFont_ != nullptr) DeleteObject(windowFont_);
    if (labelFont_ != nullptr) DeleteObject(labelFont_);
    DeleteOldFonts();
}

HWND MainWindow::ControlHandle(Control control) const
{
    return controls_[static_cast<std::size_t>(control)];
}

void MainWindow::Show(int showCommand)
{
    ShowWindow(hwnd_, showCommand);
    UpdateWindow(hwnd_);
}

// ---- Messages -----------------------------------------------------------------------------------

LRESULT CALLBACK MainWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* window = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        window->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    }
    auto* window = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (window == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        window->hwnd_ = nullptr;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return Guarded(
        hwnd, [&] { return window->HandleMessage(message, wParam, lParam); }, LRESULT{0});
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        OnCreate();
        return 0;
    case WM_SIZE:
        OnSize(wParam);
        return 0;
    case WM_DPICHANGED:
        OnDpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case kGetDpiScaledSize:
        *reinterpret_cast<SIZE*>(lParam) = OuterSize(LOWORD(wParam));
        return TRUE;
    case WM_GETMINMAXINFO:
        OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case kLeaveMaximized:
        LeaveMaximized();
        return 0;
    case WM_DROPFILES:
        OnDropFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_ACTIVATE:
        OnActivate(wParam);
        return 0;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED:
        OnColoursChanged(message, wParam, lParam);
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    case WM_CHANGEUISTATE:
    case WM_UPDATEUISTATE:
        // The focus is always shown, whether the window was reached by keyboard or by mouse.
        return DefWindowProcW(hwnd_, message, kShowFocus, lParam);
    case WM_CTLCOLORSTATIC:
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_HSCROLL:
        OnScroll(SB_HORZ, LOWORD(wParam));
        return 0;
    case WM_VSCROLL:
        OnScroll(SB_VERT, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
}

bool MainWindow::PreTranslateMessage(MSG& message)
{
    if (message.hwnd != hwnd_ && !IsChild(hwnd_, message.hwnd)) return false;
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN &&
        IsOwnButton(message.hwnd)) {
        SendMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(message.hwnd), BN_CLICKED),
                     reinterpret_cast<LPARAM>(message.hwnd));
        return true;
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN && IsOwnBox(message.hwnd)) {
        Guarded(hwnd_, [this] { Run(window::Command::kDraw); });
        return true;
    }
    if (message.message == WM_KEYDOWN && IsKeyDown(VK_CONTROL) && !IsKeyDown(VK_MENU) &&
        !IsKeyDown(VK_SHIFT)) {
        const std::optional<window::Command> command = ShortcutCommand(message.wParam);
        if (command && !IsTextBoxKey(*command, message.hwnd)) {
            Guarded(hwnd_, [this, command] { Run(*command); });
            return true;
        }
    }
    return IsDialogMessageW(hwnd_, &message) != 0;
}

void MainWindow::OnCreate()
{
    dpi_ = WindowDpi(hwnd_);
    scale_ = DpiScale(dpi_);
    picture_.SetScale(scale_);
    logo_.SetScale(scale_);
    MakeFonts();
    for (const window::AccessibleInfo& row : window::kAccessible)
        accessible_[static_cast<std::size_t>(row.control)] = {
            WideForDisplay(row.name), RoleOf(row.role), WideForDisplay(row.description)};
    accessible_[static_cast<std::size_t>(layout::kPicture)].description = WideForDisplay(model_.Description());
    // A box takes its accessible name from the static text made right before it: each label is
    // made just before the box it names.
    for (const layout::ControlInfo& info : layout::kControls) {
        if (LabelledBy(info.control)) continue;
        const Control label = window::Accessible(info.control).label;
        if (label != info.control) controls_[static_cast<std::size_t>(label)] = MakeControl(layout::Info(label));
        controls_[static_cast<std::size_t>(info.control)] = MakeControl(info);
    }
    ArrangeTabOrder();
    SendMessageW(hwnd_, WM_UPDATEUISTATE, kShowFocus, 0);
    lastFocus_ = ControlHandle(layout::kTabOrder.front());
}

// The smallest and largest size, and the maximised one, are the outer size at the window's
// resolution; a maximised window stays where it is.
void MainWindow::OnGetMinMaxInfo(MINMAXINFO& limits) const
{
    const SIZE outer = OuterSize(dpi_);
    const POINT size{outer.cx, outer.cy};
    limits.ptMinTrackSize = size;
    limits.ptMaxTrackSize = size;
    limits.ptMaxSize = size;
    RECT place;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetWindowRect(hwnd_, &place) &&
        GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor)) {
        // Relative to the work area of the monitor, as the system reads it.
        limits.ptMaxPosition = {place.left - monitor.rcWork.left, place.top - monitor.rcWork.top};
    }
}

void MainWindow::OnSize(WPARAM kind)
{
    if (kind == SIZE_MINIMIZED) return;
    if (kind == SIZE_MAXIMIZED) {
        PostMessageW(hwnd_, kLeaveMaximized, 0, 0);
        return;
    }
    KeepOuterSize();
    UpdateScrollBars();
}

void MainWindow::OnCommand(int id, int code, HWND control)
{
    if (control == nullptr) return;  // the dialog keys' IDOK and IDCANCEL: no such buttons here
    if (code == BN_CLICKED && id == layout::Info(layout::kDrawButton).id) {
        DrawBarcode();
    } else if (code == BN_CLICKED && id == layout::Info(layout::kSaveButton).id) {
        SavePicture();
    } else if (code == BN_SETFOCUS || code == EN_SETFOCUS) {
        lastFocus_ = control;
        ScrollIntoView(control);
    }
}

// A new theme or new system colours (high contrast turned on or off): the controls are told, as a
// top-level window must tell its children, and everything is painted again in the new colours.
// The picture keeps its own black and white.
void MainWindow::OnColoursChanged(UINT message, WPARAM wParam, LPARAM lParam)
{
    for (HWND control : controls_)
        if (control != nullptr) SendMessageW(control, message, wParam, lParam);
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void MainWindow::OnActivate(WPARAM state)
{
    if (LOWORD(state) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(hwnd_, focus)) lastFocus_ = focus;
    } else if (HIWORD(state) == 0 && lastFocus_ != nullptr && IsWindow(lastFocus_)) {
        SetFocus(lastFocus_);
    }
}

// ---- Commands -----------------------------------------------------------------------------------

void MainWindow::Initialize()
{
    Guarded(hwnd_, [this] {
        const std::wstring start = WideForDisplay(window::kStartText);
        for (const Control box : window::kStartOrder)
            SetWindowTextW(ControlHandle(box), start.c_str());
        DrawBarcode();
        logo_.SetBitmap(LoadBitmapResource(instance_, layout::kLogoResource));
    });
}

void MainWindow::DrawBarcode()
{
    const std::optional<std::string> error = model_.Draw(
        BoxText(layout::kLeftBox), BoxText(layout::kMiddleBox), BoxText(layout::kRightBox));
    if (error) {
        ShowErrorText(hwnd_, *error);
        return;
    }
    picture_.SetBitmap(ToScreenBitmap(model_.Picture()));
    accessible_[static_cast<std::size_t>(layout::kPicture)].description = WideForDisplay(model_.Description());
    NotifyDescriptionChanged(picture_.Handle());
}

void MainWindow::Run(window::Command command)
{
    switch (command) {
    case window::Command::kDraw: DrawBarcode(); break;
    case window::Command::kSave: SavePicture(); break;
    case window::Command::kCopy: CopyPicture(); break;
    case window::Command::kPaste: PastePicture(); break;
    case window::Command::kOpen: OpenPicture(); break;
    case window::Command::kPrint: PrintPicture(hwnd_, model_); break;
    }
}

void MainWindow::SavePicture()
{
    if (!saveDialog_.Execute(hwnd_)) return;
    model_.Save(Utf8FromWide(saveDialog_.FileName));
}

void MainWindow::CopyPicture()
{
    if (const std::optional<window::ClipboardCopy> copy = model_.Copy())
        CopyToClipboard(hwnd_, *copy);
}

void MainWindow::PastePicture()
{
    if (const std::optional<Bytes> picture = ClipboardPicture(hwnd_))
        ShowRead(window::ReadPicture(*picture, window::kClipboardSource));
}

void MainWindow::OpenPicture()
{
    if (!openDialog_.Execute(hwnd_)) return;
    ShowRead(window::ReadPictureFile(Utf8FromWide(openDialog_.FileName)));
}

void MainWindow::OnDropFiles(HDROP drop)
{
    if (const std::optional<std::wstring> file = TakeDroppedFile(drop))
        ShowRead(window::ReadPictureFile(Utf8FromWide(*file)));
}

void MainWindow::ShowRead(const window::PictureRead& read)
{
    if (!read.Succeeded()) {
        ShowErrorText(hwnd_, read.error);
        return;
    }
    const std::array boxes{layout::kLeftBox, layout::kMiddleBox, layout::kRightBox};
    for (std::size_t i = 0; i < boxes.size(); ++i)
        SetWindowTextW(ControlHandle(boxes[i]), WideForDisplay(read.box_texts[i]).c_str());
    DrawBarcode();
}

std::string MainWindow::BoxText(Control box) const
{
    HWND edit = ControlHandle(box);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
    return Utf8FromWide(text);
}

bool MainWindow::IsOwnButton(HWND window) const
{
    return window == ControlHandle(layout::kDrawButton) ||
           window == ControlHandle(layout::kSaveButton);
}

bool MainWindow::IsOwnBox(HWND window) const
{
    return window == ControlHandle(layout::kLeftBox) || window == ControlHandle(layout::kMiddleBox) ||
           window == ControlHandle(layout::kRightBox);
}

// ---- Building -----------------------------------------------------------------------------------

// The window's two fonts at the current scale; the ones they replace are deleted.
void MainWindow::MakeFonts()
{
    HDC screen = GetDC(nullptr);
    const std::wstring family = WindowFamily(screen);
    ReleaseDC(nullptr, screen);
    HFONT windowFont = MakeFont(family, scale_(layout::kWindowFontPixels), FW_NORMAL);
    HFONT labelFont = MakeFont(family, scale_(layout::kLabelFontPixels), FW_BOLD);
    if (windowFont == nullptr || labelFont == nullptr) {
        if (windowFont != nullptr) DeleteObject(windowFont);
        if (labelFont != nullptr) DeleteObject(labelFont);
        throw Exception(std::string(window::kOutOfResources));
    }
    std::swap(windowFont_, windowFont);
    std::swap(labelFont_, labelFont);
    // The controls still use the old ones until they are given these.
    oldFonts_ = {windowFont, labelFont};
}

void MainWindow::DeleteOldFonts()
{
    for (HFONT& font : oldFonts_) {
        if (font != nullptr) DeleteObject(font);
        font = nullptr;
    }
}

// A new resolution (the window moved to another screen, or the screen's scale changed): fonts,
// controls and pictures at the new scale, then the rectangle the system suggests, kept whole on
// the screen; the size rule then gives the window its own size there.
void MainWindow::OnDpiChanged(int dpi, const RECT& suggested)
{
    dpi_ = dpi;
    scale_ = DpiScale(dpi);
    ScrollTo(0, 0);
    MakeFonts();
    extent_ = {};
    for (const layout::ControlInfo& info : layout::kControls) PlaceControl(info);
    DeleteOldFonts();
    picture_.SetScale(scale_);
    logo_.SetScale(scale_);
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    KeepOuterSize();
    KeepOnScreen();
    UpdateScrollBars();
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// A control's place, size and font at the current scale; labels sized to their text.
void MainWindow::PlaceControl(const layout::ControlInfo& info)
{
    HWND control = ControlHandle(info.control);
    HFONT font = info.font == layout::Font::kLabel ? labelFont_ : windowFont_;
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SetWindowPos(control, nullptr, scale_(info.left) - scroll_.x, scale_(info.top) - scroll_.y,
                 scale_(info.width), scale_(info.height), SWP_NOZORDER | SWP_NOACTIVATE);
    if (info.kind == Kind::kLabel) SizeLabelToText(control, font);
    RECT placed;
    GetWindowRect(control, &placed);
    MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&placed), 2);
    extent_.cx = std::max(extent_.cx, placed.right + static_cast<int>(scroll_.x));
    extent_.cy = std::max(extent_.cy, placed.bottom + static_cast<int>(scroll_.y));
}

SIZE MainWindow::OuterSize(int dpi) const
{
    // The client area as designed (the outer size less the frame at 96 pixels per inch), scaled,
    // with the frame the window has now (the system's for the new resolution when asked ahead).
    const SIZE designed = FrameExtra(hwnd_, layout::kDesignedPixelsPerInch);
    const SIZE frame = dpi == dpi_ ? CurrentFrame() : FrameExtra(hwnd_, dpi);
    const Scale scale = DpiScale(dpi);
    return {scale(layout::kOuterWidth - designed.cx) + frame.cx,
            scale(layout::kOuterHeight - designed.cy) + frame.cy};
}

SIZE MainWindow::CurrentFrame() const
{
    RECT outer, client;
    GetWindowRect(hwnd_, &outer);
    GetClientRect(hwnd_, &client);
    const auto style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
    // Scroll bars narrow the client area but are no part of the frame.
    const int bars = (style & WS_VSCROLL) != 0 ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    const int barsBelow = (style & WS_HSCROLL) != 0 ? GetSystemMetrics(SM_CYHSCROLL) : 0;
    return {outer.right - outer.left - client.right - bars, outer.bottom - outer.top - client.bottom - barsBelow};
}

void MainWindow::KeepOnScreen()
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    RECT outer;
    GetWindowRect(hwnd_, &outer);
    const RECT& work = monitor.rcWork;
    const Box kept = win32::KeepOnScreen({outer.left, outer.top, outer.right, outer.bottom},
                                         {work.left, work.top, work.right, work.bottom});
    if (kept.left != outer.left || kept.top != outer.top)
        SetWindowPos(hwnd_, nullptr, kept.left, kept.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND MainWindow::MakeControl(const layout::ControlInfo& info)
{
    const RECT bounds{scale_(info.left), scale_(info.top), scale_(info.left + info.width),
                      scale_(info.top + info.height)};
    const std::wstring text = WideForDisplay(info.text);
    HFONT font = info.font == layout::Font::kLabel ? labelFont_ : windowFont_;
    const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(info.id));
    auto make = [&](DWORD extended, const wchar_t* windowClass, DWORD style) {
        return CreateWindowExW(extended, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style,
                               bounds.left, bounds.top, bounds.right - bounds.left,
                               bounds.bottom - bounds.top, hwnd_, id, instance_, nullptr);
    };
    HWND control = nullptr;
    switch (info.kind) {
    case Kind::kLabel:
        control = make(0, L"STATIC", SS_LEFT | SS_NOPREFIX);
        break;
    case Kind::kEdit:
        control = make(WS_EX_CLIENTEDGE, L"EDIT", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL);
        break;
    case Kind::kButton:
        control = make(0, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY);
        break;
    case Kind::kImage:
        control = (info.control == layout::kLogo ? logo_ : picture_).Create(hwnd_, info.id, bounds);
        break;
    }
    if (control == nullptr) throw Exception(std::string(window::kCannotCreateWindow));
    Describe(control, &accessible_[static_cast<std::size_t>(info.control)]);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (info.kind == Kind::kLabel) SizeLabelToText(control, font);
    if (info.kind == Kind::kEdit) {
        SendMessageW(control, EM_SETLIMITTEXT, 0, 0);  // no length limit
        SetWindowSubclass(control, &AutoSelectProc, 1, 0);
    }
    RECT placed;
    GetWindowRect(control, &placed);
    MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&placed), 2);
    extent_.cx = std::max(extent_.cx, placed.right);
    extent_.cy = std::max(extent_.cy, placed.bottom);
    return control;
}

void MainWindow::SizeLabelToText(HWND label, HFONT font)
{
    const int length = GetWindowTextLengthW(label);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(label, text.data(), length + 1);
    HDC context = GetDC(label);
    HGDIOBJ previous = SelectObject(context, font);
    SIZE size{};
    GetTextExtentPoint32W(context, text.c_str(), length, &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(context, &metrics);
    SelectObject(context, previous);
    ReleaseDC(label, context);
    SetWindowPos(label, nullptr, 0, 0, size.cx, metrics.tmHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Tab follows the order of the child windows: put the tab stops first, in tab order, each box
// right after the label that names it.
void MainWindow::ArrangeTabOrder()
{
    HWND after = HWND_TOP;
    auto place = [&after](HWND handle) {
        SetWindowPos(handle, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = handle;
    };
    for (Control control : layout::kTabOrder) {
        const Control label = window::Accessible(control).label;
        if (label != control) place(ControlHandle(label));
        place(ControlHandle(control));
    }
}

// ---- Size and scrolling -------------------------------------------------------------------------

void MainWindow::KeepOuterSize()
{
    const SIZE outer = OuterSize(dpi_);
    SetOuterWidth(outer.cx);
    SetOuterHeight(outer.cy);
}

void MainWindow::SetOuterWidth(int width)
{
    RECT outer;
    GetWindowRect(hwnd_, &outer);
    if (outer.right - outer.left == width) return;
    SetWindowPos(hwnd_, nullptr, 0, 0, width, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::SetOuterHeight(int height)
{
    RECT outer;
    GetWindowRect(hwnd_, &outer);
    if (outer.bottom - outer.top == height) return;
    SetWindowPos(hwnd_, nullptr, 0, 0, outer.right - outer.left, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::LeaveMaximized()
{
    if (!IsZoomed(hwnd_)) return;
    RECT maximised;
    GetWindowRect(hwnd_, &maximised);
    ShowWindow(hwnd_, SW_RESTORE);
    const SIZE outer = OuterSize(dpi_);
    SetWindowPos(hwnd_, nullptr, maximised.left, maximised.top, outer.cx, outer.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::UpdateScrollBars()
{
    if (updatingScrollBars_) return;
    updatingScrollBars_ = true;
    RECT client{};
    // Showing the bar of one axis narrows the other: a second pass settles both.
    for (int pass = 0; pass < 2; ++pass) {
        GetClientRect(hwnd_, &client);
        for (const auto& [bar, extent, visible] :
             {std::tuple{SB_HORZ, extent_.cx, client.right}, std::tuple{SB_VERT, extent_.cy, client.bottom}}) {
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_RANGE | SIF_PAGE;
            info.nMax = extent - 1;
            info.nPage = static_cast<UINT>(std::max(0, static_cast<int>(visible)));
            SetScrollInfo(hwnd_, bar, &info, TRUE);
        }
    }
    GetClientRect(hwnd_, &client);
    ScrollTo(ClampScroll(scroll_.x, extent_.cx, client.right),
             ClampScroll(scroll_.y, extent_.cy, client.bottom));
    updatingScrollBars_ = false;
}

void MainWindow::ScrollTo(int x, int y)
{
    const int dx = static_cast<int>(scroll_.x) - x;
    const int dy = static_cast<int>(scroll_.y) - y;
    if (dx == 0 && dy == 0) return;
    scroll_ = {x, y};
    ScrollWindowEx(hwnd_, dx, dy, nullptr, nullptr, nullptr, nullptr,
                   SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    SetScrollPos(hwnd_, SB_HORZ, x, TRUE);
    SetScrollPos(hwnd_, SB_VERT, y, TRUE);
}

void MainWindow::OnScroll(int bar, int request)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(hwnd_, bar, &info);
    int position = info.nPos;
    const int page = static_cast<int>(info.nPage);
    switch (request) {
    case SB_LINEUP: position -= scale_(kScrollLine); break;
    case SB_LINEDOWN: position += scale_(kScrollLine); break;
    case SB_PAGEUP: position -= page; break;
    case SB_PAGEDOWN: position += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: position = info.nTrackPos; break;
    case SB_TOP: position = 0; break;
    case SB_BOTTOM: position = info.nMax; break;
    default: return;
    }
    RECT client;
    GetClientRect(hwnd_, &client);
    if (bar == SB_HORZ)
        ScrollTo(ClampScroll(position, extent_.cx, client.right), scroll_.y);
    else
        ScrollTo(scroll_.x, ClampScroll(position, extent_.cy, client.bottom));
}

void MainWindow::OnMouseWheel(int delta)
{
    RECT client;
    GetClientRect(hwnd_, &client);
    const int step = MulDiv(delta, 3 * scale_(kScrollLine), WHEEL_DELTA);
    ScrollTo(scroll_.x, ClampScroll(scroll_.y - step, extent_.cy, client.bottom));
}

void MainWindow::ScrollIntoView(HWND control)
{
    RECT bounds, client;
    GetWindowRect(control, &bounds);
    MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&bounds), 2);
    GetClientRect(hwnd_, &client);
    // In the coordinates of the unscrolled controls.
    const int x = ScrollToShow(scroll_.x, client.right, bounds.left + scroll_.x,
                               bounds.right + scroll_.x);
    const int y = ScrollToShow(scroll_.y, client.bottom, bounds.top + scroll_.y,
                               bounds.bottom + scroll_.y);
    ScrollTo(ClampScroll(x, extent_.cx, client.right), ClampScroll(y, extent_.cy, client.bottom));
}

}  // namespace velmora::win32
