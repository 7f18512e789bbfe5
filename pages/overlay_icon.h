#pragma once

#include "platform/ui/gdi.h"
#include "platform/ui/image_list.h"

// The icon of one image of a list with another laid over it; null when it cannot be made. It runs GDI+ for the length
// of the constructor, and so must not be made under the loader lock.
class CIcon : public ui::Icon {
public:
    CIcon(HIMAGELIST list, int base_image, int overlay_image);
};
