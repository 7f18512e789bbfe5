#include "engine/file_card_data.h"

#include <algorithm>

#include "platform/base/text.h"

namespace {

// Takes a field and its separator off the front. Without a separator the field is empty and one character goes.
std::wstring_view TakeField(std::wstring_view& rest) {
    const size_t separator = rest.find(L';');
    const std::wstring_view field = rest.substr(0, separator == rest.npos ? 0 : separator);
    rest.remove_prefix(std::min(field.size() + 1, rest.size()));
    return field;
}

}  // namespace

std::vector<FileCardLine> ReadFileCardData(std::wstring_view text) {
    std::vector<FileCardLine> lines;
    for (std::wstring_view rest : base::Split(text, L"\n")) {
        FileCardLine& line = lines.emplace_back();
        line.destination = TakeField(rest);
        line.source_type = static_cast<FileCardSourceType>(base::LeadingInt(TakeField(rest)));
        line.value = rest;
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
