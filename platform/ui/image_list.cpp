#include "platform/ui/image_list.h"

#include <shellapi.h>

#include "platform/base/path.h"
#include "platform/com/error.h"

namespace ui {
namespace {

struct ShellImage {
    HIMAGELIST list;
    int index;
};

ShellImage AskShell(const std::wstring& name, DWORD attributes) {
    SHFILEINFOW info{};
    const DWORD_PTR list = SHGetFileInfoW(name.c_str(), attributes, &info, sizeof info,
                                          SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES);
    return {reinterpret_cast<HIMAGELIST>(list), list ? info.iIcon : kNoImage};
}

ShellImage AskShellForFolder() {
    return AskShell(L"folder", FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

void ImageList::Create(int width, int height, UINT flags, int initial, int grow) {
    list_.Reset(ImageList_Create(width, height, flags, initial, grow));
    if (!list_) com::Throw(E_OUTOFMEMORY);
}

HIMAGELIST ShellImages() {
    return AskShellForFolder().list;
}

int ShellFileImage(const std::wstring& name) {
    // Only the extension counts, and the shell takes no name longer than MAX_PATH.
    return AskShell((L"file" + base::Extension(name)).substr(0, MAX_PATH - 1), FILE_ATTRIBUTE_NORMAL).index;
}

int ShellFolderImage() {
    return AskShellForFolder().index;
}

int AddShellImage(HICON icon) {
    return icon ? ImageList_AddIcon(ShellImages(), icon) : kNoImage;
}

}  // namespace ui
