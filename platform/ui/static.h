#pragma once

#include "platform/ui/window.h"

namespace ui {

class Static : public Window {
public:
    using Window::Window;

    // For a control of the style SS_ICON. The caller goes on owning the icon.
    void SetIcon(HICON icon) const { Send(STM_SETICON, icon); }
};

}  // namespace ui
