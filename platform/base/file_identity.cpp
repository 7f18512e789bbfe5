#include "platform/base/file_identity.h"

#include <windows.h>

#include <vector>

#include "platform/base/handle.h"
#include "platform/base/path.h"
#include "platform/base/text.h"

namespace base {
namespace {

// Reading the attributes needs no right to the content, and another program's open handle does not keep it out.
std::optional<FileIdentity> IdentityOfExisting(const std::wstring& path) {
    const Handle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!file || !GetFileInformationByHandle(file.Get(), &information)) return std::nullopt;
    return FileIdentity{
        .volume = information.dwVolumeSerialNumber,
        .index = (static_cast<unsigned long long>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

// A path or a folder above it, with the steps below that folder.
struct Ancestor {
    std::wstring folder;
    std::vector<std::wstring> rest;  // The outermost first.
};

constexpr size_t kLongestName = 255;  // Of a file or a folder, in any file system that Windows writes.

// Windows' own look-up of a longer name can exhaust the stack under Wine, and none would find anything.
bool HasNameTooLong(const std::wstring& path) {
    size_t start = 0;
    for (size_t end; (end = path.find(L'\\', start)) != path.npos; start = end + 1) {
        if (end - start > kLongestName) return true;
    }
    return path.size() - start > kLongestName;
}

// Visits the path and each folder above it, the path first, until `visit` is content. One with a name that no file
// system holds is passed over.
template <class Visit>
void WalkUp(const std::wstring& canonical_path, Visit visit) {
    Ancestor at{canonical_path, {}};
    while (!at.folder.empty()) {
        if (!HasNameTooLong(at.folder) && visit(at)) return;
        std::wstring parent = ParentFolder(at.folder);
        if (parent.empty() || EqualsNoCase(parent, at.folder)) return;
        at.rest.insert(at.rest.begin(), FileName(at.folder));
        at.folder = std::move(parent);
    }
}

std::wstring Joined(std::wstring folder, const std::vector<std::wstring>& rest) {
    for (const std::wstring& step : rest) folder = JoinPath(folder, step);
    return folder;
}

// The steps below the folder by the names that it holds them by, in their letters and long, as far as they exist.
std::vector<std::wstring> AsNamedIn(std::wstring folder, const std::vector<std::wstring>& rest) {
    std::vector<std::wstring> names;
    bool exists = true;
    for (const std::wstring& step : rest) {
        // A wildcard would find another name.
        exists = exists && step.find_first_of(L"*?") == step.npos;
        WIN32_FIND_DATAW entry{};
        const FindHandle found(exists ? FindFirstFileW(JoinPath(folder, step).c_str(), &entry) : INVALID_HANDLE_VALUE);
        exists = static_cast<bool>(found);
        names.push_back(exists ? std::wstring(entry.cFileName) : step);
        folder = JoinPath(folder, names.back());
    }
    return names;
}

std::wstring LongForm(const std::wstring& canonical_path) {
    std::wstring result = canonical_path;
    WalkUp(canonical_path, [&](const Ancestor& at) {
        const DWORD size = GetLongPathNameW(at.folder.c_str(), nullptr, 0);
        if (size == 0) return false;
        std::wstring long_form(size, L'\0');
        long_form.resize(GetLongPathNameW(at.folder.c_str(), long_form.data(), size));
        if (long_form.empty()) return false;
        result = Joined(std::move(long_form), at.rest);
        return true;
    });
    return result;
}

// Of a share, or a device's own spelling of a place.
bool IsOnShare(const std::wstring& canonical_path) {
    return canonical_path.starts_with(L"\\\\");
}

// A drive's letter alone names the folder that is current on it.
bool NamesDriveOrShare(const std::wstring& canonical_path) {
    if (IsOnShare(canonical_path)) return Split(TrimLeft(canonical_path, L"\\"), L"\\").size() >= 2;
    return canonical_path.size() >= 3 && canonical_path[1] == L':' && canonical_path[2] == L'\\';
}

}  // namespace

std::optional<FileIdentity> IdentityOf(std::wstring_view path) {
    std::optional<FileIdentity> identity;
    WalkUp(CanonicalPath(path), [&](const Ancestor& at) {
        identity = IdentityOfExisting(at.folder);
        if (identity) identity->rest = ToUpper(Join(at.rest, L"\\"));
        return identity.has_value();
    });
    return identity;
}

bool IsSameFile(std::wstring_view path, std::wstring_view other) {
    const auto identity = IdentityOf(path);
    const auto other_identity = IdentityOf(other);
    if (!identity && !other_identity) return IsSamePath(path, other);
    return identity == other_identity;
}

bool LiesInFolder(std::wstring_view path, std::wstring_view folder) {
    const auto folder_identity = IdentityOf(folder);
    if (!folder_identity || !folder_identity->rest.empty()) return IsInFolder(path, folder);
    bool found = false;
    WalkUp(CanonicalPath(path), [&](const Ancestor& at) {
        found = IdentityOfExisting(at.folder) == folder_identity;
        return found;
    });
    return found;
}

KnownFolder::KnownFolder(std::wstring_view folder)
    : spelt_(WithoutTrailingBackslash(CanonicalPath(folder))),
      identity_(IdentityOf(folder)),
      long_form_(LongForm(spelt_)) {}

// The steps of a place below the folder, by any spelling of either.
std::optional<std::vector<std::wstring>> KnownFolder::NamesBelow(std::wstring_view path) const {
    const std::wstring canonical_path = CanonicalPath(path);
    std::optional<std::vector<std::wstring>> names;
    if (identity_ && identity_->rest.empty()) {
        WalkUp(canonical_path, [&](const Ancestor& at) {
            // Spelt as it is given, it is known without opening it again.
            const bool is_folder =
                EqualsNoCase(WithoutTrailingBackslash(at.folder), spelt_) || IdentityOfExisting(at.folder) == identity_;
            if (is_folder) names = AsNamedIn(spelt_, at.rest);
            return is_folder;
        });
    } else if (IsInFolder(canonical_path, spelt_)) {
        // Nothing of it is there yet to tell.
        const std::wstring rest =
            TrimLeft(canonical_path.substr(std::min(canonical_path.size(), spelt_.size())), L"\\");
        names = rest.empty() ? std::vector<std::wstring>() : Split(rest, L"\\");
    }
    return names;
}

// The steps below the folder are named as their folders hold them, which are their long names already.
std::optional<std::wstring> KnownFolder::SpellingOf(std::wstring_view path) const {
    const auto names = NamesBelow(path);
    if (!names) return std::nullopt;
    return Joined(long_form_, *names);
}

std::optional<std::wstring> KnownFolder::StepsTo(std::wstring_view path) const {
    const auto names = NamesBelow(path);
    if (!names) return std::nullopt;
    return Join(*names, L"\\");
}

std::wstring KnownFolder::KnownSpellingOf(std::wstring_view path) const {
    return SpellingOf(path).value_or(base::InLongNames(path));
}

std::optional<std::wstring> SpellingIn(std::wstring_view path, std::wstring_view folder) {
    return KnownFolder(folder).SpellingOf(path);
}

std::optional<std::wstring> StepsBelow(std::wstring_view path, std::wstring_view folder) {
    return KnownFolder(folder).StepsTo(path);
}

std::wstring InLongNames(std::wstring_view path) {
    return LongForm(CanonicalPath(path));
}

std::optional<size_t> LeadingSpellingOf(std::wstring_view text, std::wstring_view folder) {
    // A place on a share is known by its spelling alone: the path fields ask at each keystroke, and opening one on a
    // server that does not answer would hold the page for as long as Windows waits on it, at every separator.
    const auto folder_identity = IsOnShare(CanonicalPath(folder)) ? std::nullopt : IdentityOf(folder);
    for (size_t end = 1; end < text.size(); ++end) {
        if (!IsSeparator(text[end])) continue;
        const std::wstring_view start = text.substr(0, end);
        // No folder's name holds these, and a pattern's placeholders begin with one.
        if (start.find_first_of(L"<>\"|*") != start.npos) break;
        std::wstring probe(start);
        if (probe.size() == 2 && probe[1] == L':') probe += L'\\';
        const std::wstring canonical = CanonicalPath(probe);
        if (!NamesDriveOrShare(canonical)) continue;
        const bool opens_folder = IsSamePath(canonical, folder) || (folder_identity && !IsOnShare(canonical) &&
                                                                    IdentityOf(canonical) == folder_identity);
        if (opens_folder) return end;
    }
    return std::nullopt;
}

std::wstring KnownSpelling(std::wstring_view path, std::wstring_view root) {
    return KnownFolder(root).KnownSpellingOf(path);
}

}  // namespace base
