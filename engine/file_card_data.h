// The text of the task variable FileCardData: which card variables to set on each output file, and from what.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A stored list may hold any other number too.
enum class FileCardSourceType : int {
    SourcePath = 1,
    SourceFolder = 2,
    Configuration = 3,
    Revision = 4,
    Version = 5,
    WorkflowState = 6,
    ConversionTime = 7,
    FreeText = 8,
    SourceVariable = 100,
};

struct FileCardLine {
    std::wstring destination;
    FileCardSourceType source_type{};
    std::wstring value;  // The free text, or the name of the source's variable.

    bool operator==(const FileCardLine&) const = default;
};

// A line without a separator after its destination, or whose source type is not a whole number, is left out, and given
// in `unreadable` when there is one.
std::vector<FileCardLine> ReadFileCardData(std::wstring_view text, std::vector<std::wstring>* unreadable = nullptr);

// The format has no way to hold a line feed in a value: it is written as a blank.
std::wstring WriteFileCardData(const std::vector<FileCardLine>& lines);
