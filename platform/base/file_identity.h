// Which file or folder a path opens, whatever its spelling: short names, links, and a second mapping of one folder all
// lead to the one that the file system knows.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// For a file or a folder that exists, its volume and its index there. For a path that does not exist yet, those of its
// nearest folder that does, and the rest of its steps in capitals.
struct FileIdentity {
    unsigned long volume = 0;
    unsigned long long index = 0;
    std::wstring rest;

    friend auto operator<=>(const FileIdentity&, const FileIdentity&) = default;
};

// Empty when no folder of the path can be opened.
std::optional<FileIdentity> IdentityOf(std::wstring_view path);

// Whether the two paths open one file or folder. Where neither has an identity, their spellings are compared.
bool IsSameFile(std::wstring_view path, std::wstring_view other);

// Whether the path opens the folder or something in it at any depth, however the two are spelt.
bool LiesInFolder(std::wstring_view path, std::wstring_view folder);

// A folder that many places are spelt in, its identity and long names known once: they stand while it does.
class KnownFolder {
public:
    explicit KnownFolder(std::wstring_view folder);

    // As SpellingIn, StepsBelow and KnownSpelling below, with this folder.
    std::optional<std::wstring> SpellingOf(std::wstring_view path) const;
    std::optional<std::wstring> StepsTo(std::wstring_view path) const;
    std::wstring KnownSpellingOf(std::wstring_view path) const;
    // Canonical, as it is given; and in long names.
    const std::wstring& AsGiven() const { return spelt_; }
    const std::wstring& InLongNames() const { return long_form_; }

private:
    std::optional<std::vector<std::wstring>> NamesBelow(std::wstring_view path) const;

    std::wstring spelt_;  // As it is given, canonical.
    std::optional<FileIdentity> identity_;
    std::wstring long_form_;
};

// The spelling of a place in `folder` or the folder itself, by any spelling of either: the folder as it is given, in
// long names, and the steps below it by the names that their folders hold. Nothing for a place outside the folder.
std::optional<std::wstring> SpellingIn(std::wstring_view path, std::wstring_view folder);

// Those steps below the folder, without a leading backslash; empty for the folder itself.
std::optional<std::wstring> StepsBelow(std::wstring_view path, std::wstring_view folder);

// The path as Windows reads it, with the long names of the steps that exist.
std::wstring InLongNames(std::wstring_view path);

// How much of the start of a text opens the folder, by any spelling of either: the shortest start that ends where a
// separator follows and that names a drive or a share. Nothing when no such start opens it. Nothing on a share is
// opened, so a share's start is the folder only as spelt the same. The rest of the text is not read, so it may hold
// what no path does.
std::optional<size_t> LeadingSpellingOf(std::wstring_view text, std::wstring_view folder);

// The one spelling of the place that a path opens: for a place in `root` by any spelling, its spelling there;
// otherwise the path with the long names of the steps that exist.
std::wstring KnownSpelling(std::wstring_view path, std::wstring_view root);

}  // namespace base
