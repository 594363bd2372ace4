// SPDX-License-Identifier: MIT
// The main window on Win32, built from the one description of its controls (faces/window/layout.h):
// each control takes its place, size, text, font and tab order from there, and its identifier, by
// which tests and automation find it. What the commands do is the window model's
// (faces/window/windowmodel.h); this class shows it.
//
// Controls (client area, as designed at 96 pixels per inch): the labels « nombre 1/2/3 » above the
// left, middle and right number boxes, bold, sized to their text; the barcode picture; the buttons
// « Dessiner Velmora » (draw) and « Enregistrer » (save); the logo (the 133 x 36 bitmap resource
// "live", its lowest 3 rows cut off by the control); the credit line.
// Colours: the system's button-face colour around everything, the window colour in the boxes,
// the system's text colours, so high contrast and other themes apply to all but the picture, which
// stays black on white; a change of system colours or theme while running repaints everything.
//
// Start-up: the window is created hidden at 248, 122 and 530 x 457; the size rule puts 326 x 356
// in place at the first size notification. Initialize then gives the boxes their start texts,
// draws, and loads the logo; the caller shows the window.
//
// Size rule: the window says it is fixed, as window managers understand it (no sizing border, no
// maximise box, its outer size as its smallest, largest and maximised size, maximised where it
// stands); and after every change of size that still comes (KeepOuterSize) the outer width is set
// to 326 (at 96 pixels per inch; the scaled size at another resolution, see below), then the outer
// height to 356, keeping the top-left corner; a setter that finds its value in place does nothing,
// any other resizes the window at once and so runs the rule again, nested. A maximised window (a
// program may still ask for it) leaves that state where it stands, with its outer size.
// Minimising changes nothing.
//
// Keyboard (PreTranslateMessage, ahead of dispatch): Tab and Shift+Tab step through the draw
// button, the save button and the left, middle and right boxes; Space and Enter press the focused
// button; neither button is the default; Enter in a box draws. The shortcuts of
// faces/window/shortcuts.h work from any control: Ctrl+S saves, Ctrl+C copies the picture shown to
// the clipboard (as a bitmap, a PNG file and an SVG file, faces/win32/clipboard.h), except in a box
// that has text selected, where it copies that text; Ctrl+V reads the clipboard's picture
// (clipboard.h) when it holds one, except in a box when the clipboard also holds text, which the
// box pastes, as it does any text alone; Ctrl+O reads a picture file chosen in the open dialog
// (savedialog.h), and a file dropped on the window is read the same way (droppedfile.h, the first
// one of a drop); Ctrl+P prints the picture shown at true size through the system's print dialog
// (faces/win32/printing.h). The focus is always drawn (keyboard cues on). A box selects its whole
// text when the focus comes to it from another control, unless by a click of the left mouse button.
// Deactivation remembers the focused control and activation gives it the focus back (the draw
// button at first).
//
// Accessibility (faces/window/accessibility.h): every control answers screen readers with the
// name, role and description of the window's table (faces/win32/accessible.h), the picture's
// description following each draw. Each label is also made right before the box it names, in the
// order of the child windows, where the system itself looks for a box's name.
//
// Other resolutions (per-monitor aware, v2): the whole window is scaled by its screen's resolution
// as faces/win32/windowscale.h says: its place, its client area (the one 326 x 356 gives at 96
// pixels per inch), the controls and fonts; the pictures in whole pixel blocks. WM_DPICHANGED (a
// move to another screen, a new scale) rescales everything and takes the system's suggested
// rectangle; the window is kept whole on its screen. Should the controls still reach past the
// client area, scroll bars appear and a control that takes the focus is scrolled into view.
//
// Every message goes through one guard: an exception is shown in the error box (errorbox.h) and
// never leaves the window procedure.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <array>
#include <string>

#include "engine/barcode/raster.h"
#include "faces/win32/accessible.h"
#include "faces/win32/pictureview.h"
#include "faces/win32/savedialog.h"
#include "faces/win32/windowscale.h"
#include "faces/window/layout.h"
#include "faces/window/shortcuts.h"
#include "faces/window/windowmodel.h"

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
    // What the window shows, as its model says.
    const window::WindowModel& Model() const { return model_; }

    // The start state: the boxes' start texts, the draw command, the logo. An exception is shown
    // and the rest skipped; the window opens all the same.
    void Initialize();
    void Show(int showCommand);

    // The window's own keys, before the message is translated and dispatched; true when handled.
    bool PreTranslateMessage(MSG& message);

    // The draw command, with the three boxes' texts; a rejected text is shown in the error box and
    // leaves the picture shown as it was.
    void DrawBarcode();
    // The save command: the save dialog, then the picture shown saved under the name confirmed
    // (FileCreateError, WriteError). Cancelling does nothing.
    void SavePicture();
    // Ctrl+C: the picture shown to the clipboard.
    void CopyPicture();
    // Ctrl+V: the clipboard's picture read (ShowRead); nothing when it holds none.
    void PastePicture();
    // Ctrl+O: the open dialog, then the file chosen read. Cancelling does nothing.
    void OpenPicture();
    // What reading a picture gave: the boxes take its numbers and the window draws, as if they had
    // been typed; or the error box says why nothing was read, and the boxes keep their texts.
    void ShowRead(const window::PictureRead& read);
    // A command of the window (a shortcut's).
    void Run(window::Command command);
    // The size rule (above).
    void KeepOuterSize();


private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void OnCreate();
    void OnSize(WPARAM kind);
    void OnGetMinMaxInfo(MINMAXINFO& limits) const;
    void OnDropFiles(HDROP drop);
    void OnCommand(int id, int code, HWND control);
    void OnActivate(WPARAM state);
    void OnColoursChanged(UINT message, WPARAM wParam, LPARAM lParam);
    void OnScroll(int bar, int request);
    void OnMouseWheel(int delta);

    void MakeFonts();
    void DeleteOldFonts();
    void OnDpiChanged(int dpi, const RECT& suggested);
    void PlaceControl(const layout::ControlInfo& info);
    SIZE OuterSize(int dpi) const;
    SIZE CurrentFrame() const;
    void KeepOnScreen();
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
    bool IsOwnBox(HWND window) const;

    HINSTANCE instance_ = nullptr;
    HWND hwnd_ = nullptr;
    std::array<HWND, layout::kControls.size()> controls_{};
    std::array<AccessibleText, layout::kControls.size()> accessible_;  // by role; read by the controls
    PictureView picture_;
    PictureView logo_;
    SaveDialog saveDialog_;
    OpenDialog openDialog_;
    window::WindowModel model_;
    HFONT windowFont_ = nullptr;
    HFONT labelFont_ = nullptr;
    std::array<HFONT, 2> oldFonts_{};  // replaced by a change of resolution, deleted once unused
    int dpi_ = layout::kDesignedPixelsPerInch;
    Scale scale_;
    SIZE extent_{};  // how far the controls reach, unscrolled
    POINT scroll_{};
    bool updatingScrollBars_ = false;
    HWND lastFocus_ = nullptr;
};

}  // namespace velmora::win32
