// Whole-file operations, and the folders of the process. A failure is in GetLastError.
#pragma once

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// Whether a file or a folder is there.
bool PathExists(const std::wstring& path);
bool IsFolder(const std::wstring& path);

// The file system's time, since the start of 1601.
using FileTime = std::chrono::duration<long long, std::ratio<1, 10'000'000>>;
FileTime FileTimeNow();
std::optional<FileTime> LastWriteTime(const std::wstring& path);

// Creates the folder with its missing parents. True when it exists afterwards.
bool CreateFolders(const std::wstring& folder);

// Deletes a file even if it is read-only. True when it is gone, or never was there.
bool RemoveFile(const std::wstring& path);

// Deletes a folder with all that it holds. A link in it is removed, not followed.
bool RemoveFolder(const std::wstring& folder);

std::optional<std::string> ReadBytes(const std::wstring& path);
bool WriteBytes(const std::wstring& path, std::string_view bytes);
bool AppendBytes(const std::wstring& path, std::string_view bytes);

// The user's temporary folder, with a trailing backslash.
std::wstring TempFolder();

// The DLL or program that this code is linked into.
HMODULE ThisModule();
std::wstring ModulePath(HMODULE module);

// A resource's bytes, valid while the module is loaded; empty when it is missing.
std::string_view ResourceBytes(HMODULE module, const wchar_t* type, int id);

}  // namespace base
