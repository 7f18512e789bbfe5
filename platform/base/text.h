// Operations on UTF-16 texts. "NoCase" is the file system's notion: by code unit, whatever the locale.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace base {

inline constexpr std::wstring_view kWhiteSpace = L" \t\r\n\v\f";

int CompareNoCase(std::wstring_view left, std::wstring_view right);
bool EqualsNoCase(std::wstring_view left, std::wstring_view right);
bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix);
bool EndsWithNoCase(std::wstring_view text, std::wstring_view suffix);

inline bool Contains(std::wstring_view text, std::wstring_view part) {
    return text.find(part) != text.npos;
}

struct LessNoCase {
    using is_transparent = void;
    bool operator()(std::wstring_view left, std::wstring_view right) const { return CompareNoCase(left, right) < 0; }
};

std::wstring ToLower(std::wstring_view text);
std::wstring ToUpper(std::wstring_view text);

std::wstring TrimLeft(std::wstring_view text, std::wstring_view characters = kWhiteSpace);
std::wstring TrimRight(std::wstring_view text, std::wstring_view characters = kWhiteSpace);
std::wstring Trim(std::wstring_view text, std::wstring_view characters = kWhiteSpace);

// Whether a text shows nothing: it is empty, or white space of any kind, such as a no-break space.
bool IsBlank(std::wstring_view text);

// Replaces every occurrence, from the left and never inside a replacement, and returns how many there were.
int ReplaceAll(std::wstring& text, std::wstring_view from, std::wstring_view to);

// The pieces between any of the separators. Empty pieces are left out.
std::vector<std::wstring> Split(std::wstring_view text, std::wstring_view separators);
std::wstring Join(const std::vector<std::wstring>& pieces, std::wstring_view separator);

// The decimal number at the start of a text, after blanks and a sign; 0 when there is none.
int LeadingInt(std::wstring_view text);

// A character that the code page lacks becomes "?", never a look-alike: a wide quotation mark must not turn into '"'.
std::string Narrow(std::wstring_view text, UINT code_page);
std::wstring Widen(std::string_view text, UINT code_page);

namespace detail {

std::wstring Print(const wchar_t* format, ...);

template <class T>
auto Printable(const T& value) {
    if constexpr (std::is_same_v<T, std::wstring>) {
        return value.c_str();
    } else {
        static_assert(std::is_scalar_v<std::decay_t<T>>, "Format takes numbers, pointers and std::wstring");
        return value;
    }
}

}  // namespace detail

// printf with Windows' wide rules: %s is a wide text. The result may have any length.
template <class... Arguments>
std::wstring Format(const std::wstring& format, const Arguments&... arguments) {
    return detail::Print(format.c_str(), detail::Printable(arguments)...);
}

}  // namespace base
