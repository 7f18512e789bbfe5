// Files that wait beside their place while something else is written there.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

inline constexpr HRESULT kFolderInTheWay = HRESULT_FROM_WIN32(ERROR_DIRECTORY);

// Moves the file at the path to a free name beside it, first telling `before_move` that name. Empty when nothing lies
// there; a failure is thrown, kFolderInTheWay for a folder.
std::wstring SetAside(const std::wstring& path,
                      const std::function<void(const std::wstring& aside)>& before_move = nullptr);

// Makes the file at the path read-only, so that nothing writes over it. True when the file was writable before, and
// so is to be made writable again with AllowWrites.
bool HoldAgainstWrites(const std::wstring& path);
void AllowWrites(const std::wstring& path);
// A file lies at the path, and it is read-only.
bool IsHeldAgainstWrites(const std::wstring& path);

// Puts a file that was set aside back in its place, over whatever file lies there now, which stays when the file cannot
// be put there. An empty name has nothing to put back. A failure is in GetLastError.
bool PutBack(const std::wstring& aside, const std::wstring& path);
