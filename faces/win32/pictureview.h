// SPDX-License-Identifier: MIT
// An image control: shows one bitmap, its top-left corner at the control's top-left corner, at the
// window's scale in whole pixel blocks (windowscale.h, FitPicture: unscaled at 96 pixels per inch,
// never smoothed). Where the bitmap does not cover the control the window colour (COLOR_BTNFACE)
// shows; what reaches past the control is cut off. With no bitmap the control is all window
// colour.
//
// The control owns its bitmap (a GDI bitmap handle) and deletes it when it gets another one or is
// destroyed. Create registers the window class on first use.
#pragma once

#include <windows.h>

#include "faces/win32/windowscale.h"

namespace velmora::win32 {

class PictureView {
public:
    PictureView() = default;
    ~PictureView();
    PictureView(const PictureView&) = delete;
    PictureView& operator=(const PictureView&) = delete;

    // The control as a child of `parent` with the given identifier and client rectangle.
    HWND Create(HWND parent, int id, const RECT& bounds);
    HWND Handle() const { return hwnd_; }

    // Shows `bitmap`, which the control now owns; nullptr empties it.
    void SetBitmap(HBITMAP bitmap);
    HBITMAP Bitmap() const { return bitmap_; }
    void SetScale(Scale scale);

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();

    HWND hwnd_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    Scale scale_;
};

}  // namespace velmora::win32
