// SPDX-License-Identifier: MIT
#include "faces/win32/pictureview.h"

#include "faces/win32/errorbox.h"

namespace velmora::win32 {

namespace {

// Paints one bitmap, enlarged by a whole factor, in a child window. Create ties the window to its
// object through the window's user data, which WindowProc reads back to reach Paint. SetBitmap and
// SetScale store their value and invalidate, leaving the drawing to WM_PAINT. hwnd_ is null before
// Create and again once the window is destroyed.
constexpr wchar_t kClassName[] = L"VelmoraPicture";

// A second view in the same instance finds the class and returns early. A failed registration
// surfaces as a null window in Create.
void RegisterOnce(HINSTANCE instance)
{
    WNDCLASSEXW known{};
    known.cbSize = sizeof known;
    if (GetClassInfoExW(instance, kClassName, &known)) return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;  // replaced by the control's own at creation
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    RegisterClassExW(&windowClass);
}

}  // namespace

PictureView::~PictureView()
{
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
}

HWND PictureView::Create(HWND parent, int id, const RECT& bounds)
{
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
    RegisterOnce(instance);
    hwnd_ = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE, bounds.left, bounds.top,
                            bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (hwnd_ != nullptr) {
        // The object pointer goes in before the procedure is swapped, so WindowProc has its view
        // from the first message it gets.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
    }
    return hwnd_;
}

void PictureView::SetBitmap(HBITMAP bitmap)
{
    // Setting the handle already held must not delete it, as it stays in use.
    if (bitmap_ != nullptr && bitmap_ != bitmap) DeleteObject(bitmap_);
    bitmap_ = bitmap;
    if (hwnd_ != nullptr) InvalidateRect(hwnd_, nullptr, FALSE);
}

void PictureView::SetScale(Scale scale)
{
    scale_ = scale;
    if (hwnd_ != nullptr) InvalidateRect(hwnd_, nullptr, FALSE);
}

LRESULT CALLBACK PictureView::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* view = reinterpret_cast<PictureView*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (message) {
    case WM_ERASEBKGND:
        return 1;  // painted whole by WM_PAINT
    case WM_PAINT:
        if (view != nullptr) {
            Guarded(GetParent(hwnd), [view] { view->Paint(); });
            return 0;
        }
        break;
    case WM_NCDESTROY:
        // The window may go before the object; later SetBitmap and SetScale calls then only store
        // their value.
        if (view != nullptr) view->hwnd_ = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void PictureView::Paint()
{
    PAINTSTRUCT paint;
    HDC target = BeginPaint(hwnd_, &paint);
    RECT client;
    GetClientRect(hwnd_, &client);
    if (bitmap_ != nullptr) {
        BITMAP info{};
        GetObjectW(bitmap_, sizeof info, &info);
        const PictureFit fit = FitPicture(info.bmWidth, info.bmHeight, scale_);
        const int width = info.bmWidth * fit.factor;
        const int height = info.bmHeight * fit.factor;
        HDC source = CreateCompatibleDC(target);
        if (source != nullptr) {
            HGDIOBJ previous = SelectObject(source, bitmap_);
            if (fit.factor == 1) {
                BitBlt(target, fit.left, fit.top, width, height, source, 0, 0, SRCCOPY);
            } else {
                SetStretchBltMode(target, COLORONCOLOR);  // whole blocks, no smoothing
                StretchBlt(target, fit.left, fit.top, width, height, source, 0, 0, info.bmWidth,
                           info.bmHeight, SRCCOPY);
            }
            // GDI will not delete a bitmap still selected into a device context, so it is taken
            // out for its later deletion.
            SelectObject(source, previous);
            DeleteDC(source);
            // Clipping out the picture lets the fill below touch only the rest, which avoids
            // flicker. At factor 2, a 133 x 36 bitmap at 0, 0 keeps 266 x 72 from the fill. With
            // no bitmap or no memory context, the fill covers everything.
            ExcludeClipRect(target, fit.left, fit.top, fit.left + width, fit.top + height);
        }
    }
    FillRect(target, &client, GetSysColorBrush(COLOR_BTNFACE));
    EndPaint(hwnd_, &paint);
}

}  // namespace velmora::win32
