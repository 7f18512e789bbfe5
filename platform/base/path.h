// Paths as texts. These follow the shell's path functions, but have no buffer and so no limit on the length.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace base {

// A slash or a backslash: Windows takes either for one.
bool IsSeparator(wchar_t unit);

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

// Where Windows opens the path: one spelling for each place, to be compared without regard to case.
// - Slashes and backslashes alike separate steps, and doubled ones count once. "." and ".." steps are resolved, never
//   above a drive or a share.
// - A step that a separator follows loses one trailing point, and the last step all trailing points and blanks.
// - A last step that names a device gives "\\.\" and the device's name in capitals: D:\Out\nul .pdf is \\.\NUL.
// - "\\.\" and "//?/" are followed by a path that is resolved as well; "\\.\D:\a" is D:\a and "\\.\UNC\s\h" is \\s\h.
// - "\\?\" and "\??\" are followed by a path that Windows takes as it stands. Where that is also a path's resolved
//   spelling, it is given as such; otherwise it keeps its prefix, as the one spelling of a place that no other reaches.
// A path that ends at a separator keeps it only after a step that would otherwise change. A relative path stays
// relative.
std::wstring CanonicalPath(std::wstring_view path);

// Whether two paths lead to one place.
bool IsSamePath(std::wstring_view path, std::wstring_view other);

// Whether the path is the folder or lies in it at any depth, wherever the two lead. D:\Vault2 is not in D:\Vault.
bool IsInFolder(std::wstring_view path, std::wstring_view folder);

// The names that Windows takes for a device in a path's last step, in capitals.
const std::vector<std::wstring>& DeviceNames();

// The device that Windows opens for a name, whatever its case and whatever follows a point or trails it: for
// "Con .txt", CON. Empty for a name that is no device.
std::wstring DeviceOf(std::wstring_view name);

// Whether a canonical path leads to a device rather than to a file or a folder.
bool IsDevicePath(std::wstring_view canonical_path);

// Whether Windows would open a canonical path's file by any of its spellings, and make its folders by their names: no
// prefix, no device, and no step that ends in a point or a blank or is a device's name.
bool IsPlainPath(std::wstring_view canonical_path);

}  // namespace base
