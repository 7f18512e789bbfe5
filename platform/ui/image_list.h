#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "platform/base/handle.h"

namespace ui {

inline constexpr int kNoImage = -1;

// Owns an image list. Controls only borrow it.
class ImageList {
public:
    virtual ~ImageList() = default;

    // Replaces the list by an empty one. `flags` are ILC_ values.
    void Create(int width, int height, UINT flags, int initial, int grow);

    HIMAGELIST Get() const { return list_.Get(); }
    int Count() const { return ImageList_GetImageCount(Get()); }

    // Appends a copy of the icon and returns its index; kNoImage when there is no icon.
    int Add(HICON icon) { return icon ? ImageList_AddIcon(Get(), icon) : kNoImage; }

    void Draw(int index, HDC dc, int x, int y) const { ImageList_Draw(Get(), index, dc, x, y, ILD_NORMAL); }

private:
    base::Unique<HIMAGELIST, ImageList_Destroy> list_;
};

// The shell's list of small icons, which the whole process shares and nobody may destroy.
HIMAGELIST ShellImages();

// Indices into ShellImages, or kNoImage. A file's image goes by its name alone (".pdf" will do): no disk is read.
int ShellFileImage(const std::wstring& name);
int ShellFolderImage();
int AddShellImage(HICON icon);

}  // namespace ui
