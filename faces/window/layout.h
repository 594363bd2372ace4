// SPDX-License-Identifier: MIT
// The main window, described once for every front-end (Qt on Linux, Win32 on Windows).
//
// Plain data, no toolkit: the window's place and size, its fonts, and one row per control in the
// order the window declares them (kind, object name, position and size in the client area as
// designed at 96 pixels per inch, text, font, tab order). Each front-end builds its window from
// this table and names every control after `name`, so tests find the controls by those names (Qt
// object names; Win32 control identifiers through `id`).
//
// The box names run against the labels: code_decimal3 is the LEFT box (under "nombre 1"),
// code_decimal1 the RIGHT one (under "nombre 3"). Code reaches them through the Control enum
// (kLeftBox, kMiddleBox, kRightBox), never by guessing from the number in the name.
//
// Texts are UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace velmora::layout {

// The window as a whole.
inline constexpr std::string_view kTitle = "Velmora";
inline constexpr int kLeft = 248;            // outer top-left corner, screen pixels
inline constexpr int kTop = 122;
inline constexpr int kOuterWidth = 326;      // outer size, frame and caption bar included
inline constexpr int kOuterHeight = 356;
inline constexpr int kDescribedWidth = 530;  // the size the native window is made with, before
inline constexpr int kDescribedHeight = 457; // the size handler first puts 326 x 356 in place
inline constexpr int kDesignedPixelsPerInch = 96;
inline constexpr int kDesignedTextHeight = 13;  // text height of the window font at 96 DPI

// Fonts. Heights are pixel heights of the character (a negative LOGFONT height).
enum class Font { Window, Label };
inline constexpr std::string_view kFontFamily = "MS Sans Serif";
inline constexpr int kWindowFontPixels = 11;  // 8 points
inline constexpr int kLabelFontPixels = 16;   // 12 points, bold

enum class Kind { Label, Edit, Button, Image };

// The controls, in the window's declaration order.
enum class Control : std::size_t {
    Image1,
    BitBtn1,
    Button1,
    code_decimal3,
    code_decimal2,
    code_decimal1,
    Label1,
    Label2,
    Label3,
    Image2,
    Label4,
};
inline constexpr Control kPicture = Control::Image1;       // the barcode picture
inline constexpr Control kDrawButton = Control::BitBtn1;   // "Dessiner Velmora"
inline constexpr Control kSaveButton = Control::Button1;   // "Enregistrer"
inline constexpr Control kLeftBox = Control::code_decimal3;
inline constexpr Control kMiddleBox = Control::code_decimal2;
inline constexpr Control kRightBox = Control::code_decimal1;
inline constexpr Control kLogo = Control::Image2;
inline constexpr Control kCredit = Control::Label4;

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
    {Control::Image1,        "Image1",        101, Kind::Image,  16,  80,  281, 145, "",                 Font::Window, kNoTabStop},
    {Control::BitBtn1,       "BitBtn1",       102, Kind::Button, 16,  240, 121, 25,  "Dessiner Velmora", Font::Window, 0},
    {Control::Button1,       "Button1",       103, Kind::Button, 16,  272, 121, 25,  "Enregistrer",      Font::Window, 1},
    {Control::code_decimal3, "code_decimal3", 104, Kind::Edit,   40,  40,  41,  21,  "",                 Font::Window, 2},
    {Control::code_decimal2, "code_decimal2", 105, Kind::Edit,   128, 40,  41,  21,  "",                 Font::Window, 3},
    {Control::code_decimal1, "code_decimal1", 106, Kind::Edit,   224, 40,  41,  21,  "",                 Font::Window, 4},
    {Control::Label1,        "Label1",        107, Kind::Label,  24,  16,  76,  20,  "nombre 1",         Font::Label,  kNoTabStop},
    {Control::Label2,        "Label2",        108, Kind::Label,  112, 16,  76,  20,  "nombre 2",         Font::Label,  kNoTabStop},
    {Control::Label3,        "Label3",        109, Kind::Label,  208, 16,  76,  20,  "nombre 3",         Font::Label,  kNoTabStop},
    {Control::Image2,        "Image2",        110, Kind::Image,  160, 240, 137, 33,  "",                 Font::Window, kNoTabStop},
    {Control::Label4,        "Label4",        111, Kind::Label,  184, 280, 78,  13,  kCreditText,        Font::Window, kNoTabStop},
}};
// clang-format on

constexpr const ControlInfo& Info(Control control)
{
    return kControls[static_cast<std::size_t>(control)];
}

// The controls in tab order.
inline constexpr std::array<Control, 5> kTabOrder{kDrawButton, kSaveButton, kLeftBox, kMiddleBox,
                                                  kRightBox};

// The save dialog: one file type, shown as "bmp", matching "*.bmp"; ".bmp" added to a name typed
// without an extension.
inline constexpr std::string_view kSaveFilterName = "bmp";
inline constexpr std::string_view kSaveFilterPattern = "*.bmp";
inline constexpr std::string_view kSaveDefaultExt = "bmp";

// The logo resource and the application icon, by name.
inline constexpr std::string_view kLogoResource = "live";
inline constexpr std::string_view kIconResource = "MAINICON";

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

// The table is in declaration order, and the tab order agrees with it.
static_assert([] {
    for (std::size_t i = 0; i < kControls.size(); ++i)
        if (static_cast<std::size_t>(kControls[i].control) != i) return false;
    for (std::size_t i = 0; i < kTabOrder.size(); ++i)
        if (Info(kTabOrder[i]).tabOrder != static_cast<int>(i)) return false;
    return true;
}());

}  // namespace velmora::layout
