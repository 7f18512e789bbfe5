#include "engine/set_aside.h"

#include <windows.h>

#include "platform/base/file.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/com/error.h"

std::wstring SetAside(const std::wstring& path, const std::function<void(const std::wstring& aside)>& before_move) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return {};
    // What a folder holds is not the run's to move.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) com::Throw(kFolderInTheWay);
    static unsigned last_number = 0;
    constexpr int kNamesTried = 100;  // Names that an earlier run left behind are passed over.
    for (int i = 0; i < kNamesTried; ++i) {
        std::wstring aside = base::JoinPath(
            base::ParentFolder(path),
            base::Format(L"~%s.%lu-%u.kept", base::FileName(path), GetCurrentProcessId(), ++last_number));
        if (base::PathExists(aside)) continue;
        if (before_move) before_move(aside);
        if (MoveFileExW(path.c_str(), aside.c_str(), 0)) return aside;
        const DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) com::Throw(HRESULT_FROM_WIN32(error));
    }
    com::Throw(HRESULT_FROM_WIN32(ERROR_FILE_EXISTS));
}

bool HoldAgainstWrites(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
        return false;
    return SetFileAttributesW(path.c_str(), attributes | FILE_ATTRIBUTE_READONLY);
}

void AllowWrites(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
}

bool IsHeldAgainstWrites(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (attributes & FILE_ATTRIBUTE_READONLY);
}

// What lies at the path goes only with the move: should the file not move, as when another program holds it, both stay.
bool PutBack(const std::wstring& aside, const std::wstring& path) {
    if (aside.empty()) return true;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    const bool is_read_only = IsHeldAgainstWrites(path);
    if (is_read_only) SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if (MoveFileExW(aside.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    const DWORD error = GetLastError();
    if (is_read_only) SetFileAttributesW(path.c_str(), attributes);
    SetLastError(error);
    return false;
}
