#include "common/str.h"

void Str::ReplaceProtected(std::wstring_view pattern, std::wstring_view replacement, std::wstring_view protected_text) {
    std::wstring result;
    for (size_t start = 0; start < text_.size();) {
        const size_t end = protected_text.empty() ? text_.npos : text_.find(protected_text, start);
        std::wstring open_part = text_.substr(start, end - start);
        base::ReplaceAll(open_part, pattern, replacement);
        result += open_part;
        if (end == text_.npos) break;
        result += protected_text;
        start = end + protected_text.size();
    }
    text_ = std::move(result);
}
