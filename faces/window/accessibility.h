// SPDX-License-Identifier: MIT
// What a screen reader is told about each control of the main window, the same in both windows:
// one row per control with its role, its accessible name and its description (UTF-8).
//
// A box is named by the text of the label above it, which labels it (a Qt buddy; on Win32 the
// static text made right before it); a button and a label by their own text; the barcode picture
// « code-barres », described by the numbers it was drawn from (WindowModel::Description, updated
// at every draw). The error box is the system's alert with the message as its text.
//
// Each window maps the roles to its toolkit's: Qt's QAccessible roles (AT-SPI « label », « text »,
// « push button », « image »), MSAA's ROLE_SYSTEM_* on Windows.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "faces/window/layout.h"

namespace velmora::window {

enum class Role { kLabel, kText, kButton, kGraphic };

struct AccessibleInfo {
    layout::Control control;
    Role role;
    std::string_view name;
    std::string_view description;  // the picture's comes from the model
    layout::Control label;         // the label that names the control; the control itself if none
};

inline constexpr std::string_view kPictureName = "code-barres";
inline constexpr std::string_view kLogoName = "logo Velmora";
inline constexpr std::string_view kBoxDescription =
    "Nombre entier, en décimal ou en hexadécimal ($FF, 0xFF)";

// clang-format off
inline constexpr std::array<AccessibleInfo, layout::kControls.size()> kAccessible{{
    {layout::kPicture,     Role::kGraphic, kPictureName,                          "",                                          layout::kPicture},
    {layout::kDrawButton,  Role::kButton,  layout::Info(layout::kDrawButton).text, "Dessine le code-barres des trois nombres",  layout::kDrawButton},
    {layout::kSaveButton,  Role::kButton,  layout::Info(layout::kSaveButton).text, "Enregistre le code-barres dans un fichier", layout::kSaveButton},
    {layout::kLeftBox,     Role::kText,    layout::Info(layout::kLeftLabel).text,  kBoxDescription,                             layout::kLeftLabel},
    {layout::kMiddleBox,   Role::kText,    layout::Info(layout::kMiddleLabel).text, kBoxDescription,                            layout::kMiddleLabel},
    {layout::kRightBox,    Role::kText,    layout::Info(layout::kRightLabel).text, kBoxDescription,                             layout::kRightLabel},
    {layout::kLeftLabel,   Role::kLabel,   layout::Info(layout::kLeftLabel).text,  "",                                          layout::kLeftLabel},
    {layout::kMiddleLabel, Role::kLabel,   layout::Info(layout::kMiddleLabel).text, "",                                         layout::kMiddleLabel},
    {layout::kRightLabel,  Role::kLabel,   layout::Info(layout::kRightLabel).text, "",                                          layout::kRightLabel},
    {layout::kLogo,        Role::kGraphic, kLogoName,                             "",                                          layout::kLogo},
    {layout::kCredit,      Role::kLabel,   layout::kCreditText,                   "",                                          layout::kCredit},
}};
// clang-format on

constexpr const AccessibleInfo& Accessible(layout::Control control)
{
    return kAccessible[static_cast<std::size_t>(control)];
}

// In the order of the roles; every control has a name; a label names only a box, and with its
// own text.
static_assert([] {
    for (std::size_t i = 0; i < kAccessible.size(); ++i) {
        const AccessibleInfo& row = kAccessible[i];
        if (static_cast<std::size_t>(row.control) != i || row.name.empty()) return false;
        if (row.label != row.control &&
            (layout::Info(row.label).kind != layout::Kind::kLabel ||
             layout::Info(row.control).kind != layout::Kind::kEdit ||
             layout::Info(row.label).text != row.name))
            return false;
    }
    return true;
}());

}  // namespace velmora::window
