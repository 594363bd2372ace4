// SPDX-License-Identifier: MIT
// The main window's keyboard shortcuts, the same in both windows: Ctrl with a letter, working
// wherever the focus is in the window. The letter is the key's (Qt::Key_A... and Windows' virtual
// keys 'A'... are the letter's upper-case code). The README lists them.
//
// Besides these: a picture file dropped on the window is read as Ctrl+O reads it; Tab and
// Shift+Tab step through the tab order (layout.h); Space and Enter press the focused button; Enter
// in a number box draws. In a number box with selected text, Ctrl+C copies that text, as in any
// text box.
#pragma once

#include <array>
#include <string_view>

namespace velmora::window {

enum class Command { kDraw, kSave, kCopy, kPaste, kOpen, kPrint };

struct Shortcut {
    Command command;
    char letter;            // pressed with Ctrl
    std::string_view keys;  // as the README and the descriptions write it
};

inline constexpr std::array kShortcuts{
    Shortcut{Command::kSave, 'S', "Ctrl+S"},
    Shortcut{Command::kCopy, 'C', "Ctrl+C"},
    // Reads the clipboard's picture (windowmodel.h) when it holds one. In a number box, when the
    // clipboard holds text, the box pastes it, as any text box does.
    Shortcut{Command::kPaste, 'V', "Ctrl+V"},
    Shortcut{Command::kOpen, 'O', "Ctrl+O"},  // « Ouvrir une image… »: the system's open dialog
    Shortcut{Command::kPrint, 'P', "Ctrl+P"},  // « Imprimer… »: the system's print dialog
};

static_assert([] {
    for (const Shortcut& shortcut : kShortcuts)
        if (shortcut.letter < 'A' || shortcut.letter > 'Z') return false;
    return true;
}());

}  // namespace velmora::window
