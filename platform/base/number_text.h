// Numbers as a user types them and as the dialogs show them: digits, a point before the fraction, no separators.
#pragma once

#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/text.h"

namespace base {

// The whole text must be the number, blanks around it aside: "12,7" is refused, not taken for 12 or 127, and a
// fraction is refused where a whole number is asked.
template <class T>
std::optional<T> ParseNumber(std::wstring_view text) {
    std::string digits = Narrow(Trim(text), CP_UTF8);
    if (digits.starts_with('+') && !digits.starts_with("+-")) digits.erase(0, 1);
    const char* const end = digits.data() + digits.size();
    T number{};
    const auto [stop, error] = std::from_chars(digits.data(), end, number);
    if (error != std::errc() || stop != end || !std::isfinite(static_cast<double>(number))) return std::nullopt;
    return number;
}

// The shortest text that reads back as the same number.
template <class T>
std::wstring NumberText(T number) {
    char digits[32];
    return {digits, std::to_chars(digits, std::end(digits), number).ptr};
}

}  // namespace base
