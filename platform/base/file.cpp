#include "platform/base/file.h"

#include "platform/base/handle.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace base {
namespace {

bool Write(const std::wstring& path, DWORD access, DWORD disposition, std::string_view bytes) {
    const Handle file(
        CreateFileW(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file && WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

FileTime ToFileTime(const FILETIME& time) {
    return FileTime(static_cast<long long>(time.dwHighDateTime) << 32 | time.dwLowDateTime);
}

}  // namespace

bool PathExists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

FileTime FileTimeNow() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return ToFileTime(now);
}

std::optional<FileTime> LastWriteTime(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return ToFileTime(data.ftLastWriteTime);
}

bool CreateFolders(const std::wstring& folder) {
    if (IsFolder(folder)) return true;
    for (size_t end = 0; (end = folder.find_first_of(L"\\/", end + 1)) != folder.npos;) {
        if (folder[end - 1] != L':') CreateDirectoryW(folder.substr(0, end).c_str(), nullptr);
    }
    return CreateDirectoryW(folder.c_str(), nullptr) || IsFolder(folder);
}

bool RemoveFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return true;
    if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    return DeleteFileW(path.c_str());
}

bool RemoveFolder(const std::wstring& folder) {
    if (RemoveDirectoryW(folder.c_str()) || !PathExists(folder)) return true;
    WIN32_FIND_DATAW entry;
    FindHandle search(FindFirstFileW((folder + L"\\*").c_str(), &entry));
    for (bool found = static_cast<bool>(search); found; found = FindNextFileW(search.Get(), &entry)) {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = folder + L'\\' + name;
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            RemoveFile(path);
        } else if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            RemoveDirectoryW(path.c_str());
        } else {
            RemoveFolder(path);
        }
    }
    search.Reset();
    return RemoveDirectoryW(folder.c_str());
}

std::optional<std::string> ReadBytes(const std::wstring& path) {
    const Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    const DWORD size = file ? GetFileSize(file.Get(), nullptr) : INVALID_FILE_SIZE;
    if (size == INVALID_FILE_SIZE) return std::nullopt;

    std::string bytes(size, '\0');
    DWORD read = 0;
    if (!ReadFile(file.Get(), bytes.data(), size, &read, nullptr)) return std::nullopt;
    bytes.resize(read);
    return bytes;
}

bool WriteBytes(const std::wstring& path, std::string_view bytes) {
    return Write(path, GENERIC_WRITE, CREATE_ALWAYS, bytes);
}

bool AppendBytes(const std::wstring& path, std::string_view bytes) {
    return Write(path, FILE_APPEND_DATA, OPEN_ALWAYS, bytes);
}

std::wstring TempFolder() {
    std::wstring folder(GetTempPathW(0, nullptr), L'\0');
    folder.resize(GetTempPathW(static_cast<DWORD>(folder.size()), folder.data()));
    return folder;
}

HMODULE ThisModule() {
    return reinterpret_cast<HMODULE>(&__ImageBase);
}

std::wstring ModulePath(HMODULE module) {
    constexpr DWORD kLongestPath = 32768;
    std::wstring path(kLongestPath, L'\0');
    return path.substr(0, GetModuleFileNameW(module, path.data(), kLongestPath));
}

std::string_view ResourceBytes(HMODULE module, const wchar_t* type, int id) {
    const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    const void* data = resource ? LockResource(LoadResource(module, resource)) : nullptr;
    if (!data) return {};
    return {static_cast<const char*>(data), SizeofResource(module, resource)};
}

}  // namespace base
