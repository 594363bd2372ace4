// SPDX-License-Identifier: MIT
// What a screen reader gets for a control (MSAA): Describe makes the control answer WM_GETOBJECT
// with the system's own accessible object for it, whose name, role and description are replaced
// by those of `text`, read at each question; everything else (place, state, value, parent,
// navigation) stays the system's. So every control says what the window's table says, on any
// system: the system alone would give a box the name of the static text before it, a button its
// text, but no description, and (wine) no button or label role.
//
// oleacc.dll and oleaut32.dll are loaded on the first question only: a window nobody asks about
// starts without them. Where they cannot be loaded, or memory is short, the system answers.
#pragma once

#include <windows.h>

#include <string>

#include "faces/window/accessibility.h"

namespace velmora::win32 {

struct AccessibleText {
    std::wstring name;
    long role = 0;  // ROLE_SYSTEM_*
    std::wstring description;
};

// MSAA's role (ROLE_SYSTEM_*) for a role of the window's table.
long RoleOf(window::Role role) noexcept;

// `text` must outlive the control.
void Describe(HWND control, const AccessibleText* text);

// Tells screen readers that the control's description changed.
void NotifyDescriptionChanged(HWND control);

}  // namespace velmora::win32
