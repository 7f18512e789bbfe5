#include "platform/base/text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cwchar>

namespace base {
namespace {

template <class Text>
int Length(const Text& text) {
    return static_cast<int>(text.size());
}

}  // namespace

int CompareNoCase(std::wstring_view left, std::wstring_view right) {
    if (left.empty() || right.empty()) return Length(left) - Length(right);
    return CompareStringOrdinal(left.data(), Length(left), right.data(), Length(right), TRUE) - CSTR_EQUAL;
}

bool EqualsNoCase(std::wstring_view left, std::wstring_view right) {
    return left.size() == right.size() && CompareNoCase(left, right) == 0;
}

bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
    return EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::wstring_view text, std::wstring_view suffix) {
    return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::wstring ToLower(std::wstring_view text) {
    std::wstring result(text);
    CharLowerBuffW(result.data(), Length(result));
    return result;
}

std::wstring ToUpper(std::wstring_view text) {
    std::wstring result(text);
    CharUpperBuffW(result.data(), Length(result));
    return result;
}

std::wstring TrimLeft(std::wstring_view text, std::wstring_view characters) {
    return std::wstring(text.substr(std::min(text.find_first_not_of(characters), text.size())));
}

std::wstring TrimRight(std::wstring_view text, std::wstring_view characters) {
    return std::wstring(text.substr(0, text.find_last_not_of(characters) + 1));
}

std::wstring Trim(std::wstring_view text, std::wstring_view characters) {
    return TrimLeft(TrimRight(text, characters), characters);
}

bool IsBlank(std::wstring_view text) {
    if (text.empty()) return true;
    std::vector<WORD> types(text.size());
    if (!GetStringTypeW(CT_CTYPE1, text.data(), static_cast<int>(text.size()), types.data())) {
        return Trim(text).empty();
    }
    return std::ranges::all_of(types, [](WORD type) { return (type & C1_SPACE) != 0; });
}

int ReplaceAll(std::wstring& text, std::wstring_view from, std::wstring_view to) {
    if (from.empty()) return 0;
    std::wstring result;
    int count = 0;
    size_t start = 0;
    for (size_t hit; (hit = text.find(from, start)) != text.npos; start = hit + from.size(), ++count) {
        result.append(text, start, hit - start).append(to);
    }
    if (count > 0) text = std::move(result.append(text, start));
    return count;
}

std::vector<std::wstring> Split(std::wstring_view text, std::wstring_view separators) {
    std::vector<std::wstring> pieces;
    for (size_t start = 0; (start = text.find_first_not_of(separators, start)) != text.npos;) {
        start += pieces.emplace_back(text.substr(start, text.find_first_of(separators, start) - start)).size();
    }
    return pieces;
}

std::wstring Join(const std::vector<std::wstring>& pieces, std::wstring_view separator) {
    std::wstring text;
    for (const std::wstring& piece : pieces) {
        if (&piece != &pieces.front()) text += separator;
        text += piece;
    }
    return text;
}

int LeadingInt(std::wstring_view text) {
    return std::wcstol(std::wstring(text).c_str(), nullptr, 10);
}

std::string Narrow(std::wstring_view text, UINT code_page) {
    const bool is_utf8 = (code_page == CP_ACP ? GetACP() : code_page) == CP_UTF8;
    const auto convert = [&](char* buffer, int size) {
        return WideCharToMultiByte(code_page, is_utf8 ? 0 : WC_NO_BEST_FIT_CHARS, text.data(), Length(text), buffer,
                                   size, nullptr, nullptr);
    };
    std::string result(convert(nullptr, 0), '\0');
    convert(result.data(), Length(result));
    return result;
}

std::wstring Widen(std::string_view text, UINT code_page) {
    std::wstring result(MultiByteToWideChar(code_page, 0, text.data(), Length(text), nullptr, 0), L'\0');
    MultiByteToWideChar(code_page, 0, text.data(), Length(text), result.data(), Length(result));
    return result;
}

std::wstring detail::Print(const wchar_t* format, ...) {
    // Not vswprintf: this runtime's takes %s for a narrow text.
    va_list arguments;
    va_start(arguments, format);
    const int length = _vscwprintf(format, arguments);
    va_end(arguments);

    std::wstring result(std::max(length, 0), L'\0');
    va_start(arguments, format);
    _vsnwprintf(result.data(), result.size(), format, arguments);
    va_end(arguments);
    return result;
}

}  // namespace base
