#pragma once

#include <windows.h>

#include <string>

namespace ui {

// Both return the button pressed. The box belongs to the top-level window of `owner`, or else to the active window.
int ShowMessage(HWND owner, const std::wstring& text, const std::wstring& caption, UINT style);

// The everyday box: titled like the window it belongs to, with an icon that suits its buttons unless `style` has one.
int ShowMessage(HWND owner, const std::wstring& text, UINT style = MB_OK);

}  // namespace ui
