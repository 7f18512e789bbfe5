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

namespace {

constexpr std::wstring_view kSeparators = L"\\/";
constexpr std::wstring_view kDevicePrefix = L"\\\\.\\";
constexpr std::wstring_view kVerbatimPrefix = L"\\\\?\\";
constexpr std::wstring_view kUncStep = L"UNC";

bool IsDrive(std::wstring_view step) {
    return step.size() == 2 && step[1] == L':' && iswalpha(step[0]);
}

// The steps that follow a root, as Windows resolves them. The first `kept` of them, a share's server and name, are
// taken as they stand and never left by a ".." step.
std::vector<std::wstring> ResolvedSteps(std::wstring_view rest, size_t kept) {
    const std::vector<std::wstring> pieces = Split(rest, kSeparators);
    const bool ends_at_separator = !rest.empty() && IsSeparator(rest.back());
    std::vector<std::wstring> steps;
    for (size_t i = 0; i < pieces.size(); ++i) {
        std::wstring step = pieces[i];
        if (steps.size() >= kept) {
            if (step == L".") continue;
            if (step == L"..") {
                if (steps.size() > kept) steps.pop_back();
                continue;
            }
            if (i + 1 == pieces.size() && !ends_at_separator) {
                step = TrimRight(step, L". ");
            } else if (step.ends_with(L'.')) {
                step.pop_back();
            }
        }
        if (!step.empty()) steps.push_back(std::move(step));
    }
    return steps;
}

bool IsNameAsLastStep(std::wstring_view step) {
    return TrimRight(step, L". ") == step && DeviceOf(step).empty();
}

// A path without a prefix, which is what a program normally passes.
std::wstring ResolvedPath(std::wstring_view path) {
    const size_t leading = std::min({path.find_first_not_of(kSeparators), path.size(), size_t{2}});
    const bool is_share = leading == 2;
    const bool has_drive = leading == 0 && path.size() >= 2 && path[1] == L':';
    const size_t root_length = has_drive ? 2 : leading;
    const bool ends_at_separator = !path.empty() && IsSeparator(path.back());

    const std::vector<std::wstring> steps = ResolvedSteps(path.substr(root_length), is_share ? 2 : 0);
    if (!steps.empty() && !ends_at_separator && steps.size() > (is_share ? 2u : 0u)) {
        if (const std::wstring device = DeviceOf(steps.back()); !device.empty()) {
            return std::wstring(kDevicePrefix) + device;
        }
    }
    std::wstring root(path.substr(0, root_length));
    std::ranges::replace(root, L'/', L'\\');
    const bool is_absolute_drive = has_drive && path.size() > 2 && IsSeparator(path[2]);
    if (is_absolute_drive) root += L'\\';
    // A folder that Windows would not take by its name as a last step keeps the separator that leads beyond it.
    const bool keeps_separator = ends_at_separator && !steps.empty() && !IsNameAsLastStep(steps.back());
    return root + Join(steps, L"\\") + (keeps_separator ? L"\\" : L"");
}

bool IsAbsolute(std::wstring_view path) {
    return path.starts_with(L"\\\\") || (path.size() >= 3 && IsDrive(path.substr(0, 2)) && path[2] == L'\\');
}

// What Windows passes on as it stands, spelt as a path that it resolves where one leads there.
std::wstring SpeltFor(const std::wstring& target) {
    if (ResolvedPath(target) == target) return target;
    if (target.starts_with(L"\\\\")) return std::wstring(kVerbatimPrefix) + std::wstring(kUncStep) + target.substr(1);
    return std::wstring(kVerbatimPrefix) + target;
}

std::wstring VerbatimPath(std::wstring_view rest) {
    const bool is_unc =
        StartsWithNoCase(rest, kUncStep) && rest.size() > kUncStep.size() && rest[kUncStep.size()] == L'\\';
    return SpeltFor(is_unc ? L'\\' + std::wstring(rest.substr(kUncStep.size())) : std::wstring(rest));
}

// What follows "\\.\", where a drive, a share or a device may be named.
std::wstring DeviceNamespacePath(std::wstring_view rest) {
    std::vector<std::wstring> steps = ResolvedSteps(rest, 0);
    if (!steps.empty() && IsDrive(steps[0])) {
        const std::wstring drive = steps[0] + L'\\';
        steps.erase(steps.begin());
        return SpeltFor(drive + Join(steps, L"\\"));
    }
    if (steps.size() >= 3 && EqualsNoCase(steps[0], kUncStep)) {
        steps.erase(steps.begin());
        return SpeltFor(L"\\\\" + Join(steps, L"\\"));
    }
    return std::wstring(kDevicePrefix) + ToUpper(Join(steps, L"\\"));
}

bool HasPrefix(std::wstring_view path, wchar_t third) {
    return path.size() >= 4 && path[2] == third && IsSeparator(path[0]) && IsSeparator(path[1]) && IsSeparator(path[3]);
}

}  // namespace

bool IsSeparator(wchar_t unit) {
    return unit == L'\\' || unit == L'/';
}

std::wstring CanonicalPath(std::wstring_view path) {
    if (path.starts_with(kVerbatimPrefix) || path.starts_with(L"\\??\\")) return VerbatimPath(path.substr(4));
    if (HasPrefix(path, L'.') || HasPrefix(path, L'?')) return DeviceNamespacePath(path.substr(4));
    const std::wstring resolved = ResolvedPath(path);
    return IsAbsolute(resolved) ? SpeltFor(resolved) : resolved;
}

bool IsSamePath(std::wstring_view path, std::wstring_view other) {
    return EqualsNoCase(CanonicalPath(path), CanonicalPath(other));
}

bool IsInFolder(std::wstring_view path, std::wstring_view folder) {
    const std::wstring canonical_folder = CanonicalPath(folder);
    return !canonical_folder.empty() &&
           StartsWithNoCase(WithTrailingBackslash(CanonicalPath(path)), WithTrailingBackslash(canonical_folder));
}

const std::vector<std::wstring>& DeviceNames() {
    static const std::vector<std::wstring> names = [] {
        std::vector<std::wstring> all{L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
        // Windows counts the superscripts of its Western code page among the digits of a port.
        constexpr std::wstring_view kPortDigits = L"0123456789\u00B9\u00B2\u00B3";
        for (const wchar_t* port : {L"COM", L"LPT"}) {
            for (const wchar_t digit : kPortDigits) all.push_back(port + std::wstring(1, digit));
        }
        return all;
    }();
    return names;
}

std::wstring DeviceOf(std::wstring_view name) {
    const std::wstring whole = ToUpper(TrimRight(name, L". "));
    const std::wstring stem = TrimRight(std::wstring_view(whole).substr(0, whole.find(L'.')), L" ");
    return std::ranges::find(DeviceNames(), stem) != DeviceNames().end() ? stem : std::wstring();
}

bool IsDevicePath(std::wstring_view canonical_path) {
    return canonical_path.starts_with(kDevicePrefix);
}

bool IsPlainPath(std::wstring_view canonical_path) {
    if (canonical_path.starts_with(kVerbatimPrefix) || IsDevicePath(canonical_path)) return false;
    return std::ranges::none_of(Split(canonical_path, kSeparators), [](const std::wstring& step) {
        return step == L"." || step == L".." || !IsNameAsLastStep(step);
    });
}

}  // namespace base
