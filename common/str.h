#pragma once

#include <string>
#include <string_view>

#include "platform/base/text.h"

// A wide string with the editing operations that date texts, totals and name lists need.
class Str {
public:
    Str(const wchar_t* text = nullptr) : text_(text ? text : L"") {}
    Str(std::wstring text) : text_(std::move(text)) {}

    const std::wstring& Text() const { return text_; }

    Str& operator+=(const Str& other) {
        text_ += other.text_;
        return *this;
    }

    template <class... Arguments>
    void Format(const std::wstring& format, const Arguments&... arguments) {
        text_ = base::Format(format, arguments...);
    }

    // The position of the first occurrence, or -1.
    int Find(std::wstring_view text) const { return static_cast<int>(text_.find(text)); }

    // Returns the number of replacements.
    int Replace(std::wstring_view old_text, std::wstring_view new_text) {
        return base::ReplaceAll(text_, old_text, new_text);
    }

    // As Replace, but the occurrences of `protected_text` come out unchanged.
    void ReplaceProtected(std::wstring_view pattern, std::wstring_view replacement, std::wstring_view protected_text);

private:
    std::wstring text_;
};

// A scratch string.
class StrComp : public Str {
public:
    using Str::Str;
};
