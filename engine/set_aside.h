// Files that wait beside their place while something else is written there.
#pragma once

#include <functional>
#include <string>

// Moves what lies at the path to a free name beside it, first telling `before_move` that name. Empty when nothing lies
// there; a failure is thrown.
std::wstring SetAside(const std::wstring& path,
                      const std::function<void(const std::wstring& aside)>& before_move = nullptr);

// Puts a file that was set aside back in its place, over whatever lies there now. An empty name has nothing to put
// back. A failure is in GetLastError.
bool PutBack(const std::wstring& aside, const std::wstring& path);
