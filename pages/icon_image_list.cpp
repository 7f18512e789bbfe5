#include "pages/icon_image_list.h"

bool IconImageList::Place(int index, HICON icon) {
    if (!icon) return false;
    if (index < filled_) {
        const int slot = Slot(index);
        return slot != ui::kNoImage && ImageList_ReplaceIcon(Get(), slot, icon) != ui::kNoImage;
    }
    for (; filled_ <= index; ++filled_) {
        if (!TakeSlot(filled_, icon)) return false;
    }
    return true;
}

bool IconImageList::TakeSlot(int index, HICON icon) {
    const bool reuses = !free_slots_.empty();
    const int slot = reuses ? ImageList_ReplaceIcon(Get(), free_slots_.front(), icon) : Add(icon);
    if (slot == ui::kNoImage) return false;
    if (reuses) free_slots_.pop_front();
    slots_[index] = slot;
    return true;
}

void IconImageList::Free(int index) {
    if (const auto entry = slots_.extract(index)) free_slots_.push_back(entry.mapped());
}

int IconImageList::Slot(int index) const {
    const auto entry = slots_.find(index);
    return entry != slots_.end() ? entry->second : ui::kNoImage;
}

ui::Icon IconImageList::CopyIcon(int index) const {
    const int slot = Slot(index);
    return ui::Icon(slot != ui::kNoImage ? ImageList_GetIcon(Get(), slot, ILD_NORMAL) : nullptr);
}
