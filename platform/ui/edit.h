#pragma once

#include <string>

#include "platform/ui/window.h"

namespace ui {

class Edit : public Window {
public:
    using Window::Window;

    // How much the user may type or paste, in characters.
    void SetLimit(int length) const { Send(EM_LIMITTEXT, length); }

    void Select(int start, int end) const { Send(EM_SETSEL, start, end); }
    void SelectAll() const { Select(0, -1); }

    // Inserts at the caret when nothing is selected. The user can undo it.
    void ReplaceSelection(const std::wstring& text) const { Send(EM_REPLACESEL, TRUE, text.c_str()); }
};

}  // namespace ui
