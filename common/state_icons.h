// The vault's workflow images. Their library is loaded at the first use; without it every image is null.
#pragma once

#include "common/api/quillet.h"
#include "common/api/tessel.h"
#include "platform/ui/gdi.h"
#include "platform/ui/image_list.h"

inline constexpr wchar_t kStateIconLibrary[] = L"Quillet.dll";

ui::Bitmap GetStateImage(const wchar_t* name, int size_class = kListImage);
ui::Icon GetStateIcon(const wchar_t* name, int size_class = kListImage);

// An icon when `as_icon` is 1, else a bitmap, for the caller to destroy. The last two go to the library as they are.
HANDLE GetStateIconById(int id, int as_icon, int size, int first_option, int second_option);
// The icon at the default size.
ui::Icon GetStateIconById(int id);

class ImageListXP : public ui::ImageList {
public:
    // An empty list of images of the size that lists, tabs and combo boxes show.
    void CreateForLists() {
        const SIZE size = CDPIHelper::get().getDesiredBitmapImageSize(kListImage);
        Create(size.cx, size.cy, ILC_COLOR32 | ILC_MASK, 0, 1);
    }

    // The index of the new image, or ui::kNoImage.
    int AddStateIcon(const wchar_t* name, int size_class = kListImage) {
        return Add(GetStateIcon(name, size_class).Get());
    }
};
