#pragma once

#include <string>

#include "platform/ui/image_list.h"
#include "platform/ui/message_target.h"

// A static control that paints an icon at its bottom left corner, and one line of text beside it.
class IconStatic : public ui::Subclassed<ui::Window> {
public:
    static constexpr int kDefault = -1;

    IconStatic();

    // The icon is copied, the font borrowed; either may be null. `y_offset` moves the icon down.
    void SetIcon(std::wstring text, HICON icon, SIZE icon_size, int y_offset, int text_x, HFONT font);

    // In client coordinates.
    RECT IconRect() const;

private:
    void OnPaint() const;

    ui::ImageList images_;
    std::wstring text_;
    SIZE icon_size_{};
    int y_offset_ = 0;
    int text_x_ = 0;
    HFONT font_ = nullptr;
};
