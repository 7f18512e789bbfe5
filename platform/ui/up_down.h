/*
 * Wraps the up-down control's messages; the 32-bit range message takes limits beyond the 16 bits
 * of UDM_SETRANGE.
 */
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "platform/ui/window.h"

namespace ui {

class UpDown : public Window {
public:
    using Window::Window;

    void SetRange(int lowest, int highest) const { Send(UDM_SETRANGE32, lowest, highest); }
    void SetBuddy(const Window& edit) const { Send(UDM_SETBUDDY, edit.Handle()); }
};

}  // namespace ui
