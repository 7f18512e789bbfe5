#pragma once

#include "platform/ui/window.h"

namespace ui {

class Button : public Window {
public:
    using Window::Window;

    bool IsChecked() const { return Send(BM_GETCHECK) == BST_CHECKED; }
    void SetChecked(bool checked = true) const { Send(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED); }

    // Shows an image, which the caller goes on owning, in place of the text. Without an image the text shows.
    void SetImage(HBITMAP bitmap) const { SetImage(BS_BITMAP, IMAGE_BITMAP, bitmap); }
    void SetImage(HICON icon) const { SetImage(BS_ICON, IMAGE_ICON, icon); }

private:
    void SetImage(DWORD style, UINT type, HANDLE image) const {
        ChangeStyle(BS_BITMAP | BS_ICON, image ? style : 0);
        Send(BM_SETIMAGE, type, image);
    }
};

}  // namespace ui
