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

std::wstring WithoutForbiddenCharacters(std::wstring text) {
    std::erase_if(text, [](wchar_t unit) { return unit < L' ' || kForbidden.find(unit) != kForbidden.npos; });
    return text;
}

std::wstring AsRelativePath(std::wstring text) {
    std::vector<std::wstring> steps = base::Split(WithoutForbiddenCharacters(std::move(text)), kSeparators);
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

std::vector<PlaceholderCut> CutAtPlaceholders(std::wstring_view text, std::span<const PlaceholderValue> table) {
    std::vector<PlaceholderCut> cuts;
    std::vector<size_t> hits(table.size());
    for (size_t i = 0; i < table.size(); ++i) hits[i] = text.find(table[i].placeholder);
    size_t start = 0;
    for (;;) {
        const auto next = std::ranges::min_element(hits);
        if (next == hits.end() || *next == text.npos) break;
        const size_t which = next - hits.begin();
        cuts.push_back({text.substr(start, *next - start), which});
        start = *next + table[which].placeholder.size();
        for (size_t i = 0; i < table.size(); ++i) {
            if (hits[i] != text.npos && hits[i] < start) hits[i] = text.find(table[i].placeholder, start);
        }
    }
    cuts.push_back({text.substr(start), std::nullopt});
    return cuts;
}

std::wstring FillOutputPattern(std::wstring_view pattern, std::span<const PlaceholderValue> table) {
    const std::vector<PlaceholderCut> cuts = CutAtPlaceholders(pattern, table);
    std::wstring filled;
    for (const auto& [text, placeholder] : cuts) {
        filled += text;
        if (!placeholder) continue;
        const PlaceholderValue& entry = table[*placeholder];
        std::wstring value = StandsForFreeText(entry.placeholder) ? AsRelativePath(entry.value) : entry.value;
        std::ranges::replace(value, L'%', kPlainPercent);
        filled += value;
    }
    // After an empty value, a separator at the start would name a share.
    const PlaceholderCut& first = cuts.front();
    const bool is_relative =
        first.text.empty() && first.placeholder && StandsForFreeText(table[*first.placeholder].placeholder);
    return is_relative ? base::TrimLeft(filled, kSeparators) : filled;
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

namespace {

// Whatever fills them in, the task or its macro.
const PlaceholderValue kFilledPlaceholders[] = {
    {placeholders::kFilePath},
    {placeholders::kFileName},
    {placeholders::kExtension},
    {placeholders::kConfiguration},
    {placeholders::kPath},
    {placeholders::kVaultPath},
    {placeholders::kTaskInstanceGuid},
    {placeholders::kSelectedConfiguration},
    {placeholders::kRevision},
    {placeholders::kVersion},
    {placeholders::kWorkflowState},
    {placeholders::kToday},
    {placeholders::kSupported2017},
    {placeholders::kSupported2018},
    {placeholders::kVarReplacerScript},
};

// As the macro has a path's own text: without what no path can hold, and with one kind of separator. A drive's colon
// stays.
std::wstring AsPathHoldsIt(std::wstring_view text, size_t offset = 0, std::vector<size_t>* origin = nullptr) {
    std::wstring held;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool is_drive = offset + i == 1 && text[i] == L':';
        if (!is_drive && kForbidden.find(text[i]) != kForbidden.npos) continue;
        held += text[i] == L'/' ? L'\\' : text[i];
        if (origin) origin->push_back(offset + i);
    }
    return held;
}

// For comparing paths: in lower case, with runs of separators as one, and without the points and blanks at the end of a
// step, which the macro drops. A whole step that Windows takes for a device gets the macro's underscore.
std::wstring Normalised(std::wstring_view text) {
    std::wstring normalised;
    std::optional<size_t> step;  // Where the current step began, when the text holds its start.
    for (const wchar_t unit : base::ToLower(text)) {
        if (unit != L'\\' && unit != L'/') {
            normalised += unit;
            continue;
        }
        while (normalised.ends_with(L'.') || normalised.ends_with(L' ')) normalised.pop_back();
        if (step && *step < normalised.size() && !base::DeviceOf(std::wstring_view(normalised).substr(*step)).empty()) {
            normalised.insert(*step, 1, L'_');
        }
        if (!normalised.ends_with(L'\\')) normalised += L'\\';
        step = normalised.size();
    }
    return normalised;
}

// Whether the text holds the pieces in their order, with anything before, between and, if the end is open, after them.
bool HoldsInOrder(std::wstring_view text, const std::vector<std::wstring>& pieces, bool open_end) {
    size_t at = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i + 1 == pieces.size() && !open_end)
            return text.size() >= at + pieces[i].size() && text.ends_with(pieces[i]);
        const size_t hit = text.find(pieces[i], at);
        if (hit == text.npos) return false;
        at = hit + pieces[i].size();
    }
    return true;
}

// The path without the extension that the macro adds, and without the number that it adds before it for one of
// several configurations or sheets.
std::vector<std::wstring> StemsOf(const std::wstring& path) {
    std::vector<std::wstring> stems{path};
    const size_t point = path.find_last_of(L'.');
    if (point == path.npos || (path.find_last_of(L'\\') != path.npos && point < path.find_last_of(L'\\'))) {
        return stems;
    }
    std::wstring stem = path.substr(0, point);
    stems.push_back(stem);
    const size_t digits = stem.find_last_not_of(L"0123456789");
    if (digits != stem.npos && digits + 1 < stem.size() && stem[digits] == L'_')
        stems.push_back(stem.substr(0, digits));
    return stems;
}

}  // namespace

OutputPathShape::OutputPathShape(std::wstring_view pattern, const std::vector<std::wstring>& filled_variables) {
    for (const PlaceholderCut& cut : CutAtPlaceholders(pattern, kFilledPlaceholders)) {
        Stretch stretch;
        stretch.text = AsPathHoldsIt(cut.text, cut.text.data() - pattern.data(), &stretch.origin);
        stretches_.push_back(std::move(stretch));
    }
    // The macro fills in each variable that the task lists wherever its marker stands, one variable after the other.
    for (const std::wstring& name : filled_variables) {
        const std::wstring marker = VariableMarker(AsPathHoldsIt(name, 2));
        std::vector<Stretch> cut;
        for (Stretch& stretch : stretches_) {
            for (size_t hit; (hit = stretch.text.find(marker)) != stretch.text.npos;) {
                cut.push_back(
                    {stretch.text.substr(0, hit), std::vector(stretch.origin.begin(), stretch.origin.begin() + hit)});
                stretch.text.erase(0, hit + marker.size());
                stretch.origin.erase(stretch.origin.begin(), stretch.origin.begin() + hit + marker.size());
            }
            cut.push_back(std::move(stretch));
        }
        stretches_ = std::move(cut);
    }
    for (size_t index = 0; index < stretches_.size(); ++index) {
        const Stretch& stretch = stretches_[index];
        for (size_t begin = stretch.text.find(L'%'), end; begin != stretch.text.npos; begin = end) {
            end = stretch.text.find(L'%', begin + 1);
            if (end == stretch.text.npos) break;
            if (end > begin + 1) {
                const size_t first = stretch.origin[begin], last = stretch.origin[end];
                markers_.push_back({index, begin, end + 1, std::wstring(pattern.substr(first, last - first + 1))});
            }
        }
    }
}

std::optional<std::wstring> OutputPathShape::UnfilledMarkerIn(std::wstring_view path) const {
    const std::vector<std::wstring> stems = StemsOf(Normalised(path));
    for (const Marker& marker : markers_) {
        if (std::ranges::any_of(stems, [&](const std::wstring& stem) { return Holds(stem, marker); })) {
            return marker.written;
        }
    }
    return std::nullopt;
}

// The other markers stand for anything, as a script of the administrator's may fill them.
bool OutputPathShape::Holds(std::wstring_view stem, const Marker& marker) const {
    std::vector<std::wstring> pieces;
    bool open_end = false;
    for (size_t index = 0; index < stretches_.size(); ++index) {
        const std::wstring& text = stretches_[index].text;
        size_t start = 0;
        for (const Marker& other : markers_) {
            const bool overlaps =
                other.stretch == marker.stretch && other.begin < marker.end && marker.begin < other.end;
            if (other.stretch != index || other.begin < start || overlaps) continue;
            pieces.push_back(Normalised(std::wstring_view(text).substr(start, other.begin - start)));
            start = other.end;
        }
        pieces.push_back(Normalised(std::wstring_view(text).substr(start)));
        // A marker at the very end of the pattern stands for anything too.
        open_end = start > 0 && start == text.size();
    }
    // What fills the gap behind a piece may be nothing and end the step, and the macro then drops the points and
    // blanks at the piece's end.
    for (size_t i = 0; i + 1 < pieces.size(); ++i) pieces[i] = base::TrimRight(pieces[i], L". ");
    return HoldsInOrder(stem, pieces, open_end);
}
