// SPDX-License-Identifier: MIT
// What a screen reader must find in the main window right after start, the same for the Qt window
// (through QAccessible) and the Win32 window (through MSAA): each control by its object name, its
// role, accessible name and description. The picture's description follows each draw.
#pragma once

#include <array>
#include <string_view>

namespace velmora::testing {

enum class ExpectedRole { kLabel, kText, kButton, kImage };

struct ExpectedAccessible {
    std::string_view object;  // object name (Qt), identifier name (Win32)
    ExpectedRole role;
    std::string_view name;
    std::string_view description;
    std::string_view labelledBy;  // the label that names it, or empty
};

inline constexpr std::string_view kBoxDescription =
    "Nombre entier, en décimal ou en hexadécimal ($FF, 0xFF)";

// clang-format off
inline constexpr std::array<ExpectedAccessible, 11> kExpectedAccessible{{
    {"Label1",        ExpectedRole::kLabel,  "nombre 1",         "", ""},
    {"code_decimal3", ExpectedRole::kText,   "nombre 1",         kBoxDescription, "Label1"},
    {"Label2",        ExpectedRole::kLabel,  "nombre 2",         "", ""},
    {"code_decimal2", ExpectedRole::kText,   "nombre 2",         kBoxDescription, "Label2"},
    {"Label3",        ExpectedRole::kLabel,  "nombre 3",         "", ""},
    {"code_decimal1", ExpectedRole::kText,   "nombre 3",         kBoxDescription, "Label3"},
    {"Image1",        ExpectedRole::kImage,  "code-barres",      "Code-barres des nombres 0, 0 et 0", ""},
    {"BitBtn1",       ExpectedRole::kButton, "Dessiner Velmora", "Dessine le code-barres des trois nombres", ""},
    {"Button1",       ExpectedRole::kButton, "Enregistrer",      "Enregistre le code-barres dans un fichier", ""},
    {"Image2",        ExpectedRole::kImage,  "logo Velmora",     "", ""},
    {"Label4",        ExpectedRole::kLabel,  "\xC2\xA9 Velmora", "", ""},
}};
// clang-format on

}  // namespace velmora::testing
