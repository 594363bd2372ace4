// SPDX-License-Identifier: MIT
// The main window on Win32, built from the one description of its controls (faces/window/layout.h).
//
// Controls (client area, as designed at 96 pixels per inch; the control identifiers are the ids of
// the layout table, so the box named code_decimal3 is the LEFT box):
//   labels "nombre 1/2/3" above the left, middle and right number boxes, bold, sized to their text
//   Image1 the barcode picture, BitBtn1 "Dessiner Velmora" (draw), Button1 "Enregistrer" (save),
//   Image2 the logo (the 133 x 36 bitmap resource "live", its lowest 3 rows cut off by the control),
//   Label4 the credit line.
// Colours: the system's button-face colour around everything, the window colour in the boxes.
//
// Start-up: the window is made hidden at 248, 122 with the described size 530 x 457; the size rule
// puts 326 x 356 in place at the first size notification. FormCreate then puts "0" into the right,
// middle and left boxes in that order, draws, and loads the logo; the caller shows the window.
//
// Size rule (FormResize): after every change of size the outer width is set to 326, then the outer
// height to 356, keeping the top-left corner; a setter that finds its value in place does nothing,
// any other resizes the window at once and so runs the rule again, nested. A maximised window
// leaves that state and keeps the corner the system gave it, with 326 x 356. Minimising changes
// nothing.
//
// Keyboard (PreTranslateMessage, ahead of dispatch): Tab and Shift+Tab step through BitBtn1,
// Button1 and the left, middle and right boxes; Space and Enter press the focused button; neither
// button is the default. Ctrl+C copies the picture shown to the clipboard, except in a box that has
// text selected, where it copies that text. A box selects its whole text when the focus comes to it
// from another control, unless by a click of the left mouse button. Deactivation remembers the
// focused control and activation gives it the focus back (BitBtn1 at first).
//
// Other resolutions: controls, their positions and fonts are scaled as faces/win32/windowscale.h
// says; the window keeps 326 x 356 and shows scroll bars when the controls reach past its client
// area; a control that takes the focus is scrolled into view.
//
// Every message goes through one guard: an exception is shown in the error box (errorbox.h) and
// never leaves the window procedure.
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "faces/win32/pictureview.h"
#include "faces/win32/savedialog.h"
#include "faces/win32/windowscale.h"
#include "faces/window/layout.h"
#include "engine/barcode/raster.h"

namespace velmora::win32 {

class MainWindow {
public:
    static constexpr wchar_t kClassName[] = L"VelmoraMainWindow";

    // Registers the window class and makes the window, hidden, with all its controls.
    // Throws velmora::Exception when the system cannot make the window.
    explicit MainWindow(HINSTANCE instance);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    HWND Handle() const { return hwnd_; }
    HWND ControlHandle(layout::Control control) const;

    // "0" into the right, middle and left boxes, the draw command, the logo. An exception is shown
    // and the rest skipped; the window opens all the same.
    void FormCreate();
    void Show(int showCommand);

    // The window's own keys, before the message is translated and dispatched; true when handled.
    bool PreTranslateMessage(MSG& message);

    // The draw command (BitBtn1): a new WorkBitmap with frame, chevron band and the bars of the
    // three boxes; the picture shown takes its own copy only once the drawing is complete. A
    // rejected box text throws ConversionError and leaves the picture shown as it was.
    void DrawBarcode();
    // The save command (Button1): the save dialog, then the picture shown saved under the name
    // confirmed, as a BMP file (FileCreateError, WriteError). Cancelling does nothing.
    void SaveBarcode();
    // Ctrl+C: the picture shown to the clipboard as a device-independent bitmap.
    void CopyBarcode();
    // The size rule (above).
    void FormResize();

    const Bitmap& ShownPicture() const { return shown_; }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void OnCreate();
    void OnSize(WPARAM kind);
    void OnCommand(int id, int code, HWND control);
    void OnActivate(WPARAM state);
    void OnScroll(int bar, int request);
    void OnMouseWheel(int delta);

    void MakeFonts();
    HWND MakeControl(const layout::ControlInfo& info);
    void SizeLabelToText(HWND label, HFONT font);
    void ArrangeTabOrder();
    void SetOuterWidth(int width);
    void SetOuterHeight(int height);
    void LeaveMaximized();
    void UpdateScrollBars();
    void ScrollTo(int x, int y);
    void ScrollIntoView(HWND control);
    std::string BoxText(layout::Control box) const;
    bool IsOwnButton(HWND window) const;

    HINSTANCE instance_ = nullptr;
    HWND hwnd_ = nullptr;
    std::array<HWND, layout::kControls.size()> controls_{};
    PictureView picture_;
    PictureView logo_;
    SaveDialog saveDialog_;
    Bitmap shown_;
    HFONT windowFont_ = nullptr;
    HFONT labelFont_ = nullptr;
    Scale scale_;
    SIZE extent_{};  // how far the controls reach, unscrolled
    POINT scroll_{};
    bool updatingScrollBars_ = false;
    HWND lastFocus_ = nullptr;
};

}  // namespace velmora::win32
