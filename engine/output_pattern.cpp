#include "engine/output_pattern.h"

#include <algorithm>
#include <vector>

#include "common/placeholders.h"
#include "platform/base/path.h"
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

std::wstring AsFolderPath(std::wstring text) {
    std::vector<std::wstring> steps = base::Split(AsRelativePath(std::move(text)), kSeparators);
    for (std::wstring& step : steps) {
        step = base::TrimRight(step, L". ");
        if (!base::DeviceOf(step).empty()) step.insert(0, L"_");
    }
    return base::Join(steps, L"\\");
}

void FillOutputPattern(std::wstring& pattern, std::wstring_view placeholder, const std::wstring& value) {
    const bool is_free_text = StandsForFreeText(placeholder);
    const bool is_relative = is_free_text && pattern.starts_with(placeholder);
    base::ReplaceAll(pattern, placeholder, is_free_text ? AsRelativePath(value) : value);
    // After an empty value, a separator at the start would name a share.
    if (is_relative) pattern = base::TrimLeft(pattern, kSeparators);
}

std::wstring VariableMarker(std::wstring_view name) {
    return L'%' + std::wstring(name) + L'%';
}

std::vector<std::wstring> UsedVariableNames(std::wstring_view list, const std::vector<std::wstring>& paths) {
    std::vector<std::wstring_view> pieces;
    for (size_t start = 0, end = 0; end != list.npos; start = end + 1) {
        end = list.find(L',', start);
        pieces.push_back(list.substr(start, end - start));
    }
    std::vector<std::wstring> names;
    const auto add = [&names](const std::wstring& name) {
        if (!name.empty() && std::ranges::find(names, name) == names.end()) names.push_back(name);
    };
    const auto is_marked = [&paths](const std::wstring& name) {
        return std::ranges::any_of(
            paths, [&](const std::wstring& path) { return base::Contains(path, VariableMarker(name)); });
    };
    for (size_t first = 0; first < pieces.size(); ++first) {
        std::wstring name(pieces[first]);
        add(name);
        for (size_t next = first + 1; next < pieces.size(); ++next) {
            name.append(L",").append(pieces[next]);
            if (is_marked(name)) add(name);
        }
    }
    return names;
}

bool IsPlainFileName(std::wstring_view name) {
    return !name.empty() && name.find_first_of(kSeparators) == name.npos && base::DeviceOf(name).empty() &&
           AsRelativePath(std::wstring(name)) == name;
}

std::vector<std::wstring> VariableMarkers(std::wstring_view pattern) {
    std::vector<std::wstring> markers;
    for (size_t start = pattern.find(L'%'), end; start != pattern.npos; start = end) {
        end = pattern.find(L'%', start + 1);
        if (end == pattern.npos) break;
        if (end > start + 1) markers.emplace_back(pattern.substr(start, end - start + 1));
    }
    return markers;
}
