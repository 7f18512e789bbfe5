#include "platform/base/path.h"

#include <algorithm>
#include <vector>

#include "platform/base/text.h"

namespace base {

std::wstring FileName(std::wstring_view path) {
    return std::wstring(path.substr(path.rfind(L'\\') + 1));
}

std::wstring ParentFolder(std::wstring_view path) {
    const size_t separator = path.rfind(L'\\');
    if (separator == path.npos) return {};
    const bool is_drive_root = separator == 2 && path[1] == L':';
    return std::wstring(path.substr(0, is_drive_root ? separator + 1 : separator));
}

std::wstring Extension(std::wstring_view path) {
    const std::wstring name = FileName(path);
    return name.substr(std::min(name.rfind(L'.'), name.size()));
}

std::wstring Stem(std::wstring_view path) {
    const std::wstring name = FileName(path);
    return name.substr(0, name.rfind(L'.'));
}

std::wstring WithTrailingBackslash(std::wstring_view path) {
    return std::wstring(path) + (path.ends_with(L'\\') ? L"" : L"\\");
}

std::wstring WithoutTrailingBackslash(std::wstring_view path) {
    return TrimRight(path, L"\\");
}

std::wstring JoinPath(std::wstring_view folder, std::wstring_view more) {
    if (folder.empty()) return std::wstring(more);
    return WithoutTrailingBackslash(folder) + L'\\' + TrimLeft(more, L"\\");
}

std::wstring CanonicalPath(std::wstring_view path) {
    constexpr std::wstring_view kSeparators = L"\\/";
    const size_t leading = std::min({path.find_first_not_of(kSeparators), path.size(), size_t{2}});
    const bool is_share = leading == 2;
    const bool has_drive = leading == 0 && path.size() >= 2 && path[1] == L':';
    const size_t root_steps = is_share ? 2 : has_drive ? 1 : 0;

    std::vector<std::wstring> steps;
    for (std::wstring& step : Split(path, kSeparators)) {
        if (steps.size() < root_steps || (step != L"." && step != L"..")) {
            steps.push_back(std::move(step));
        } else if (step == L".." && steps.size() > root_steps) {
            steps.pop_back();
        }
    }
    const std::wstring result = std::wstring(leading, L'\\') + Join(steps, L"\\");
    return has_drive && result.size() == 2 ? result + L'\\' : result;
}

bool IsInFolder(std::wstring_view path, std::wstring_view folder) {
    return !folder.empty() && StartsWithNoCase(WithTrailingBackslash(path), WithTrailingBackslash(folder));
}

}  // namespace base
