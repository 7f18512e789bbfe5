#include "engine/output_pattern.h"

#include <vector>

#include "common/placeholders.h"
#include "platform/base/text.h"

namespace {

constexpr std::wstring_view kSeparators = L"\\/";
constexpr std::wstring_view kForbidden = L"<>:*?\"|";

bool StandsForFreeText(std::wstring_view placeholder) {
    return placeholder == placeholders::kSelectedConfiguration || placeholder == placeholders::kRevision ||
           placeholder == placeholders::kWorkflowState;
}

}  // namespace

std::wstring AsRelativePath(std::wstring text) {
    std::erase_if(text, [](wchar_t unit) { return unit < L' ' || kForbidden.find(unit) != kForbidden.npos; });
    std::vector<std::wstring> steps = base::Split(text, kSeparators);
    std::erase_if(steps, [](const std::wstring& step) { return base::Trim(step, L". ").empty(); });
    return base::Join(steps, L"\\");
}

void FillOutputPattern(std::wstring& pattern, std::wstring_view placeholder, const std::wstring& value) {
    const bool is_free_text = StandsForFreeText(placeholder);
    const bool is_relative = is_free_text && pattern.starts_with(placeholder);
    base::ReplaceAll(pattern, placeholder, is_free_text ? AsRelativePath(value) : value);
    // After an empty value, a separator at the start would name a share.
    if (is_relative) pattern = base::TrimLeft(pattern, kSeparators);
}
