#include "tests/support/path_forms.h"

#include <windows.h>

#include <algorithm>

#include "platform/base/file.h"
#include "platform/base/handle.h"
#include "platform/base/path.h"
#include "platform/base/text.h"

std::wstring ShortPath(const std::wstring& path) {
    std::wstring short_path(GetShortPathNameW(path.c_str(), nullptr, 0), L'\0');
    short_path.resize(GetShortPathNameW(path.c_str(), short_path.data(), static_cast<DWORD>(short_path.size())));
    return short_path;
}

std::wstring ThroughSecondDrive(const std::wstring& path) {
    using UnixName = char*(const wchar_t*);
    const auto unix_name = base::FindExport<UnixName>(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name");
    char* const name = unix_name ? unix_name(path.c_str()) : nullptr;
    if (!name) return L"";
    std::wstring mapped = L"Z:" + base::Widen(name, CP_UTF8);
    HeapFree(GetProcessHeap(), 0, name);
    std::ranges::replace(mapped, L'/', L'\\');
    // Wine names the drive's own folder through the link that makes it the drive.
    base::ReplaceAll(mapped, L"\\dosdevices\\c:", L"\\drive_c");
    return mapped;
}

std::wstring ShareFolder(const std::wstring& host) {
    // Wine keeps its drives, and the folders of the shares that it serves itself, beside its drive C.
    const std::wstring drive_c = ThroughSecondDrive(L"C:\\");
    if (drive_c.empty()) return L"";
    const std::wstring folder =
        base::ParentFolder(base::WithoutTrailingBackslash(drive_c)) + L"\\dosdevices\\unc\\" + host + L"\\files";
    base::RemoveFolder(folder);
    return base::CreateFolders(folder) ? folder : L"";
}
