// SPDX-License-Identifier: MIT
// The main window, described once for every window (Qt on Linux, Win32 on Windows).
//
// Plain data, no toolkit: the window's place and size, its fonts, and one row per control in the
// order the window makes them (role, object name, identifier, kind, position and size in the
// client area at 96 pixels per inch, text, font, tab order). Code reaches a control by its role
// (Control::kLeftBox...). The object name is the one tests and automation find the control by, as
// a Qt object name or, through the identifier, a Win32 control: those names are kept as they have
// always been, and only in this table (the box named code_decimal3 is the left one).
//
// Texts are UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace velmora::layout {

// The window as a whole.
inline constexpr std::string_view kTitle = "Velmora";
inline constexpr int kLeft = 248;         // outer top-left corner, screen pixels
inline constexpr int kTop = 122;
inline constexpr int kOuterWidth = 326;   // outer size, frame and caption bar included
inline constexpr int kOuterHeight = 356;
// The Win32 window is created at this size, then the size rule puts kOuterWidth x kOuterHeight in
// place at its first size notification.
inline constexpr int kCreatedWidth = 530;
inline constexpr int kCreatedHeight = 457;
inline constexpr int kDesignedPixelsPerInch = 96;
inline constexpr int kDesignedTextHeight = 13;  // text height of the window font at 96 DPI

// Fonts. Heights are pixel heights of the character (a negative LOGFONT height).
enum class Font { kWindow, kLabel };
inline constexpr int kWindowFontPixels = 11;  // 8 points
inline constexpr int kLabelFontPixels = 16;   // 12 points, bold
// The window's font, then fonts with its letter widths, most alike first: the first one the
// system has is used. Liberation Sans is Debian's (fonts-liberation2); the last one is on nearly
// every Linux system.
inline constexpr std::array<std::string_view, 8> kFontFamilies{
    "MS Sans Serif", "Microsoft Sans Serif", "Tahoma",      "Arial",
    "Liberation Sans", "Arimo",               "Nimbus Sans", "DejaVu Sans",
};

enum class Kind { kLabel, kEdit, kButton, kImage };

// The controls by role, in the order the window makes them.
enum class Control : std::size_t {
    kPicture,     // the barcode picture
    kDrawButton,  // « Dessiner Velmora »
    kSaveButton,  // « Enregistrer »
    kLeftBox,     // under « nombre 1 »
    kMiddleBox,
    kRightBox,
    kLeftLabel,   // « nombre 1 »
    kMiddleLabel,
    kRightLabel,
    kLogo,
    kCredit,
};
using enum Control;

inline constexpr int kNoTabStop = -1;

struct ControlInfo {
    Control control;
    std::string_view name;  // object name / identifier name
    int id;                 // Win32 control identifier (GetDlgCtrlID)
    Kind kind;
    int left, top, width, height;
    std::string_view text;  // caption or initial text
    Font font;
    int tabOrder;  // 0 first; kNoTabStop for controls the Tab key passes by
};

// Labels size themselves to their text: their width and height here are the designed ones, which
// the text must fit. The credit line reads kCreditText.
inline constexpr std::string_view kCreditText = "\xC2\xA9 Velmora";

// clang-format off
inline constexpr std::array<ControlInfo, 11> kControls{{
    {kPicture,     "Image1",        101, Kind::kImage,  16,  80,  281, 145, "",                 Font::kWindow, kNoTabStop},
    {kDrawButton,  "BitBtn1",       102, Kind::kButton, 16,  240, 121, 25,  "Dessiner Velmora", Font::kWindow, 0},
    {kSaveButton,  "Button1",       103, Kind::kButton, 16,  272, 121, 25,  "Enregistrer",      Font::kWindow, 1},
    {kLeftBox,     "code_decimal3", 104, Kind::kEdit,   40,  40,  41,  21,  "",                 Font::kWindow, 2},
    {kMiddleBox,   "code_decimal2", 105, Kind::kEdit,   128, 40,  41,  21,  "",                 Font::kWindow, 3},
    {kRightBox,    "code_decimal1", 106, Kind::kEdit,   224, 40,  41,  21,  "",                 Font::kWindow, 4},
    {kLeftLabel,   "Label1",        107, Kind::kLabel,  24,  16,  76,  20,  "nombre 1",         Font::kLabel,  kNoTabStop},
    {kMiddleLabel, "Label2",        108, Kind::kLabel,  112, 16,  76,  20,  "nombre 2",         Font::kLabel,  kNoTabStop},
    {kRightLabel,  "Label3",        109, Kind::kLabel,  208, 16,  76,  20,  "nombre 3",         Font::kLabel,  kNoTabStop},
    {kLogo,        "Image2",        110, Kind::kImage,  160, 240, 137, 33,  "",                 Font::kWindow, kNoTabStop},
    {kCredit,      "Label4",        111, Kind::kLabel,  184, 280, 78,  13,  kCreditText,        Font::kWindow, kNoTabStop},
}};
// clang-format on

// The save dialog, found by this object name.
inline constexpr std::string_view kSaveDialogName = "SaveDialog1";

constexpr const ControlInfo& Info(Control control)
{
    return kControls[static_cast<std::size_t>(control)];
}

// The controls in tab order.
inline constexpr std::array<Control, 5> kTabOrder{kDrawButton, kSaveButton, kLeftBox, kMiddleBox,
                                                  kRightBox};

// The logo resource and the application icon, by name.
inline constexpr std::string_view kLogoResource = "live";
inline constexpr std::string_view kIconResource = "MAINICON";

// The window's corner on one axis of a screen's free area (start, size): its own place, moved back
// (up or left) as little as needed to show the whole window, and never before the area's start.
constexpr int PlaceWithin(int place, int windowSize, int areaStart, int areaSize)
{
    const int last = areaStart + areaSize - windowSize;  // the last place that shows all of it
    return place > last ? (last > areaStart ? last : areaStart) : (place < areaStart ? areaStart : place);
}

// Placement of the save dialog on its monitor (work area w x h, dialog size dw x dh): centred
// horizontally, one third of the remaining height above it, rounded toward zero.
constexpr int DialogLeft(int monitorLeft, int monitorWidth, int dialogWidth)
{
    return monitorLeft + (monitorWidth - dialogWidth) / 2;
}
constexpr int DialogTop(int monitorTop, int monitorHeight, int dialogHeight)
{
    return monitorTop + (monitorHeight - dialogHeight) / 3;
}

// The table is in the order of the roles, and the tab order agrees with it.
static_assert([] {
    for (std::size_t i = 0; i < kControls.size(); ++i)
        if (static_cast<std::size_t>(kControls[i].control) != i) return false;
    for (std::size_t i = 0; i < kTabOrder.size(); ++i)
        if (Info(kTabOrder[i]).tabOrder != static_cast<int>(i)) return false;
    return true;
}());

}  // namespace velmora::layout
