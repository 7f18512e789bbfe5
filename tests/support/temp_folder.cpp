#include "tests/support/temp_folder.h"

#include "platform/base/file.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/com/error.h"

TempFolder::TempFolder() {
    for (int number = 1;; ++number) {
        path_ = base::Format(L"%skv%d", base::TempFolder(), number);
        if (CreateDirectoryW(path_.c_str(), nullptr)) return;
        com::CheckWin32(GetLastError() == ERROR_ALREADY_EXISTS);
    }
}

TempFolder::~TempFolder() {
    base::RemoveFolder(path_);
}

std::wstring TempFolder::operator/(std::wstring_view relative_path) const {
    return base::JoinPath(path_, relative_path);
}
