#pragma once

#include <deque>
#include <map>

#include "common/state_icons.h"

// The icon cache's images of one pixel size, addressed by the logical indices that all sizes share.
class IconImageList : public ImageListXP {
public:
    // Lower indices that never had an image in this size get the same one.
    bool Place(int index, HICON icon);
    // Gives the index's slot back for another image to take.
    void Free(int index);

    // The position in the image list, or ui::kNoImage.
    int Slot(int index) const;
    // Null when the index has no image.
    ui::Icon CopyIcon(int index) const;

private:
    bool TakeSlot(int index, HICON icon);

    std::map<int, int> slots_;
    std::deque<int> free_slots_;
    int filled_ = 0;
};
