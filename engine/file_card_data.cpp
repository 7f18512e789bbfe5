/*
 * Converts between the task's list text and FileCardLine records, one line of text for each.
 * Reading cuts a line at its first two semicolons, requires a number in the middle field and sets
 * failing lines aside, so one bad line does not lose the rest. Writing puts the three fields back
 * in the same order.
 */
#include "engine/file_card_data.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/base/number_text.h"
#include "platform/base/text.h"

namespace {

// Takes a field and its separator off the front; none when there is no separator.
std::optional<std::wstring_view> TakeField(std::wstring_view& rest) {
    const size_t separator = rest.find(L';');
    if (separator == rest.npos) return std::nullopt;
    const std::wstring_view field = rest.substr(0, separator);
    rest.remove_prefix(separator + 1);
    return field;
}

// A line that ends after its source type has an empty value.
std::optional<FileCardLine> ReadLine(std::wstring_view rest) {
    const auto destination = TakeField(rest);
    if (!destination) return std::nullopt;
    auto type = TakeField(rest);
    // Without a second separator TakeField has left rest whole, so all of it is the type: Title;1
    // gives type 1 and an empty value.
    if (!type) type = std::exchange(rest, {});
    const auto number = base::ParseNumber<int>(*type);
    if (!number) return std::nullopt;
    // The value may hold further semicolons: Title;8;a;b gives a;b.
    return FileCardLine{std::wstring(*destination), static_cast<FileCardSourceType>(*number), std::wstring(rest)};
}

}  // namespace

std::vector<FileCardLine> ReadFileCardData(std::wstring_view text, std::vector<std::wstring>* unreadable) {
    std::vector<FileCardLine> lines;
    for (const std::wstring& text_line : base::Split(text, L"\n")) {
        if (auto line = ReadLine(text_line)) {
            lines.push_back(std::move(*line));
        } else if (unreadable) {
            unreadable->push_back(text_line);
        }
    }
    return lines;
}

std::wstring WriteFileCardData(const std::vector<FileCardLine>& lines) {
    std::wstring text;
    for (const FileCardLine& line : lines) {
        std::wstring value = line.value;
        std::ranges::replace(value, L'\n', L' ');
        text += base::Format(L"%s;%d;%s\n", line.destination, static_cast<int>(line.source_type), value);
    }
    return text;
}
