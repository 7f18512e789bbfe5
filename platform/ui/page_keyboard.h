#pragma once

#include <windows.h>

namespace ui {

// Makes Tab, the arrows, Enter, Escape and the mnemonics work in a page as in any dialog, whether or not the loop of
// its host offers messages to the dialog manager.
void EnablePageKeyboard(HWND page);

}  // namespace ui
