#include "pages/placeholder_menu.h"

#include "platform/ui/popup_menu.h"

void InsertPlaceholderFromMenu(std::span<const PlaceholderItem> items, const ui::Window& button,
                               const ui::Edit& editor) {
    ui::PopupMenu menu;
    int command = 0;
    for (const PlaceholderItem& item : items) menu.Add(++command, Translate(item.label));
    if (const int chosen = menu.TrackAt(button)) editor.ReplaceSelection(items[chosen - 1].placeholder);
}
