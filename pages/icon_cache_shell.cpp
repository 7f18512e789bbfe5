// How the icon cache finds the icons that the shell shows for a file.
#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>

#include "common/registry.h"
#include "pages/icon_cache.h"
#include "platform/base/file.h"
#include "platform/base/path.h"
#include "platform/base/scope_exit.h"
#include "platform/base/text.h"

namespace {

constexpr std::wstring_view kTypesWithoutHandler[] = {L"kvpprt", L"prt", L"kvpasm", L"asm", L"kvpdrw", L"drw", L"mat"};
constexpr wchar_t kDefaultIconKey[] = L"\\DefaultIcon";
constexpr wchar_t kFileItself[] = L"%1";

bool MayAskHandler(const std::wstring& extension) {
    return std::ranges::count(kTypesWithoutHandler, base::ToLower(extension)) == 0;
}

// The path of a new empty file in the temporary folder.
std::optional<std::wstring> CreateEmptyFile(const std::wstring& extension) {
    // A colon would name a stream, whose file would stay behind.
    if (base::Contains(extension, L":")) return std::nullopt;
    for (int counter = 0;; ++counter) {
        const std::wstring path = base::Format(L"%s%d.%s", base::TempFolder(), counter, extension);
        if (base::PathExists(path)) continue;
        const base::Handle file(
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) return path;
        if (GetLastError() != ERROR_FILE_EXISTS) return std::nullopt;
    }
}

ui::Icon AskShell(const std::wstring& path, UINT size_flag) {
    SHFILEINFOW info{};
    return ui::Icon(SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_ICON | size_flag) ? info.hIcon : nullptr);
}

}  // namespace

std::wstring IconCache::ExtensionOf(const std::wstring& path) {
    return base::Extension(path).erase(0, 1);
}

std::wstring IconCache::ReadClassesValue(const std::wstring& key) {
    Registry registry;
    std::wstring text;
    if (registry.Open(HKEY_CLASSES_ROOT, key.c_str(), KEY_READ)) registry.QueryString(nullptr, text);
    return text;
}

std::wstring IconCache::TypeNameFromExtension(const std::wstring& extension) {
    return extension.empty() ? L"File" : base::ToUpper(extension) + L" File";
}

IconCache::ShellIcon IconCache::GetShellIcon(const std::wstring& path) {
    const std::wstring extension = ExtensionOf(path);
    if (extension.empty()) return {};

    ShellIcon shell = ShellIconFromRegistry(extension, path);
    if (shell.is_in_file) {
        shell.icons = ExtractFromFile(path, 0);
        shell.flags |= GIL_PERINSTANCE;
    } else if (!shell.icons.HasAny()) {
        shell.icons = IconFromEmptyFile(extension);
    }
    return shell;
}

IconCache::ShellIcon IconCache::ShellIconFromRegistry(const std::wstring& extension, const std::wstring& path) {
    ShellIcon shell{.type_name = TypeNameFromExtension(extension)};
    const std::wstring type = ReadClassesValue(L'.' + extension);
    if (type.empty()) return shell;
    if (const std::wstring name = ReadClassesValue(type); !name.empty()) shell.type_name = name;

    const std::wstring handler = ReadClassesValue(type + L"\\shellex\\IconHandler");
    if (!handler.empty() && MayAskHandler(extension)) shell.icons = IconFromHandler(handler, path, shell.flags);
    if (shell.icons.HasAny()) return shell;

    const std::wstring location = ReadClassesValue(type + kDefaultIconKey);
    shell.is_in_file = location == kFileItself;
    if (shell.is_in_file) return shell;
    shell.icons = ExtractFromLocation(location);

    const std::wstring class_id = ReadClassesValue(type + L"\\CLSID");
    if (!shell.icons.HasAny() && !class_id.empty()) {
        shell.icons = ExtractFromLocation(ReadClassesValue(L"CLSID\\" + class_id + kDefaultIconKey));
    }
    return shell;
}

IconCache::IconPair IconCache::IconFromEmptyFile(const std::wstring& extension) {
    const auto path = CreateEmptyFile(extension);
    if (!path) return {};
    const base::ScopeExit remove([&] { DeleteFileW(path->c_str()); });
    IconPair icons{AskShell(*path, SHGFI_LARGEICON), AskShell(*path, SHGFI_SMALLICON)};
    return icons.HasBoth() ? std::move(icons) : IconPair();
}

IconCache::IconPair IconCache::ExtractFromLocation(const std::wstring& location) {
    const size_t comma = location.find(L',');
    const int index = comma != location.npos ? base::LeadingInt(location.substr(comma + 1)) : 0;
    IconPair icons = ExtractFromFile(location.substr(0, comma), index);
    return icons.HasBoth() ? std::move(icons) : IconPair();
}

IconCache::IconPair IconCache::ExtractFromFile(const std::wstring& file, int index) {
    if (file.empty()) return {};
    HICON large_icon = nullptr;
    HICON small_icon = nullptr;
    // A call that fails may still write to the handles, which are then nobody's to use or destroy.
    const UINT count = ExtractIconExW(file.c_str(), index, &large_icon, &small_icon, 1);
    if (count == 0 || count == UINT_MAX) return {};
    return {ui::Icon(large_icon), ui::Icon(small_icon)};
}
