/*
 * Makes and removes numbered folders for tests, lists files below a folder, and finds other
 * spellings of a path. The functions share no state; only a TempFolder object owns something on
 * disk.
 */
#include "tests/support/temp_folder.h"

#include <windows.h>

#include <shlobj.h>

#include <algorithm>

#include "platform/base/file.h"
#include "platform/base/handle.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/com/error.h"

// A name that a test before left, or that the system still holds while it lets a folder go, is passed over.
TempFolder::TempFolder() {
    constexpr int kNames = 1000;
    for (int number = 1; number <= kNames; ++number) {
        path_ = base::Format(L"%skv%d", base::TempFolder(), number);
        // Creating fails for a name that exists, so no separate check is needed before taking it.
        if (CreateDirectoryW(path_.c_str(), nullptr)) return;
    }
    // Reached after all 1000 names failed; the error is that of the last attempt.
    com::Throw(com::LastError());
}

TempFolder::~TempFolder() {
    base::RemoveFolder(path_);
}

std::wstring TempFolder::operator/(std::wstring_view relative_path) const {
    return base::JoinPath(path_, relative_path);
}

std::vector<std::wstring> FilesBelow(const std::wstring& folder) {
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW(base::JoinPath(folder, L"*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return files;
    do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") continue;
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            files.push_back(name);
            continue;
        }
        // The recursion returns paths relative to the subfolder, so its name goes in front: b.txt
        // in folder a becomes a\b.txt.
        for (const std::wstring& below : FilesBelow(base::JoinPath(folder, name))) {
            files.push_back(base::JoinPath(name, below));
        }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    // Search order depends on the file system, so sorting makes lists comparable.
    std::ranges::sort(files);
    return files;
}

std::wstring UnfinishedRunsFolder() {
    wchar_t data[MAX_PATH]{};
    SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, data);
    return base::JoinPath(data, L"KVTaskAddIn\\Unfinished");
}

std::wstring ShortPath(const std::wstring& path) {
    // Asked without a buffer, the system counts the terminator; on success it does not. C:\AB
    // gives 6 and then 5, which trims the string. A missing path gives 0 and an empty text.
    std::wstring short_path(GetShortPathNameW(path.c_str(), nullptr, 0), L'\0');
    short_path.resize(GetShortPathNameW(path.c_str(), short_path.data(), static_cast<DWORD>(short_path.size())));
    return short_path;
}

std::wstring ThroughSecondDrive(const std::wstring& path) {
    using UnixName = char*(const wchar_t*);
    // Only Wine's kernel32 has this export, so elsewhere the result is empty.
    const auto unix_name = base::FindExport<UnixName>(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name");
    char* const name = unix_name ? unix_name(path.c_str()) : nullptr;
    if (!name) return L"";
    std::wstring mapped = L"Z:" + base::Widen(name, CP_UTF8);
    // Wine allocates the name on the process heap and leaves it to the caller, so it is freed once
    // Widen has copied it.
    HeapFree(GetProcessHeap(), 0, name);
    // /p/dosdevices/c:/x ends as Z:\p\drive_c\x. The slashes must turn first, because the
    // replacement below looks for backslashes.
    std::ranges::replace(mapped, L'/', L'\\');
    // Wine names the drive's own folder through the link that makes it the drive.
    base::ReplaceAll(mapped, L"\\dosdevices\\c:", L"\\drive_c");
    return mapped;
}
