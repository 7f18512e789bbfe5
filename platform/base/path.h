// Paths as texts. These follow the shell's path functions, but have no buffer and so no limit on the length.
#pragma once

#include <string>
#include <string_view>

namespace base {

// What follows the last backslash; the whole path when there is none.
std::wstring FileName(std::wstring_view path);

// What precedes the last backslash; empty when there is none. The root of a drive keeps its backslash.
std::wstring ParentFolder(std::wstring_view path);

// The file name from its last point on, the point included; empty when it has none.
std::wstring Extension(std::wstring_view path);

// The file name without its extension.
std::wstring Stem(std::wstring_view path);

std::wstring WithTrailingBackslash(std::wstring_view path);
std::wstring WithoutTrailingBackslash(std::wstring_view path);

// Joins the two with exactly one backslash. An empty folder leaves `more` as it is.
std::wstring JoinPath(std::wstring_view folder, std::wstring_view more);

// Resolves "." and ".." steps and doubled separators, and turns slashes into backslashes. It never climbs above a
// drive or a share.
std::wstring CanonicalPath(std::wstring_view path);

// Whether the path is the folder or lies in it at any depth. D:\Vault2 is not in D:\Vault.
bool IsInFolder(std::wstring_view path, std::wstring_view folder);

}  // namespace base
