#pragma once

#include "platform/ui/message_target.h"

// The grip at a resizable dialog's bottom right corner.
class SizeGrip : public ui::Subclassed<ui::Window> {
public:
    SizeGrip();

    void Create(const ui::Window& dialog, int id);
    void MoveToCorner() const;

private:
    void InitTheme();
    void OnPaint() const;

    SIZE size_{14, 14};
};
