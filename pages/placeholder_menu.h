#pragma once

#include <span>

#include "common/texts.h"
#include "platform/ui/edit.h"

struct PlaceholderItem {
    const wchar_t* placeholder;
    TextId label;
};

// Offers the items in a menu at a button. The one chosen replaces the editor's selection.
void InsertPlaceholderFromMenu(std::span<const PlaceholderItem> items, const ui::Window& button,
                               const ui::Edit& editor);
