#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The Convert macro's mark, in an output path, for a percent sign that starts no variable. No path can hold it.
inline constexpr wchar_t kPlainPercent = L'\x01';

struct PlaceholderValue {
    std::wstring_view placeholder;
    std::wstring value;
};

// A stretch of a text, and the placeholder that follows it, if any, by its index in the table.
struct PlaceholderCut {
    std::wstring_view text;
    std::optional<size_t> placeholder;
};

// Cuts a text at each of the table's placeholders that it holds, reading it once from left to right. So what takes a
// placeholder's place is never read for placeholders again.
std::vector<PlaceholderCut> CutAtPlaceholders(std::wstring_view text, std::span<const PlaceholderValue> table);

// Fills the table's placeholders into an output path of the task. A configuration, a revision or a workflow state may
// make sub-folders there, but cannot lead out of the folder that the pattern names: the macro could not see to that, as
// to it they look like the rest of the pattern. The percent signs of every value are marked as plain, so that none is
// taken for a variable.
std::wstring FillOutputPattern(std::wstring_view pattern, std::span<const PlaceholderValue> table);

// How an output path names a card variable: between two percent signs.
std::wstring VariableMarker(std::wstring_view name);

// The card variables of a task's UsedVariables, whose names it joins with commas. A name may hold commas of its own:
// pieces that follow one another form one more name where one of the output paths holds that name's marker. Each name
// comes once; empty pieces are none.
std::vector<std::wstring> UsedVariableNames(std::wstring_view list, const std::vector<std::wstring>& paths);

// A text without the characters that no step of a path can hold: control characters and <>:*?"|.
std::wstring WithoutForbiddenCharacters(std::wstring text);

// A text as steps of a path below some folder: characters that a path cannot hold are left out, and so are steps of
// nothing but points and blanks, which could lead up and out of it.
std::wstring AsRelativePath(std::wstring text);

// A text as folders below some folder, as AsRelativePath makes it, each named as Windows makes it: without the points
// and blanks at its end. A step that Windows would take for a device, under which no folder can be made, gets an
// underscore in front, as the macros give one to such a file's name.
std::wstring AsFolderPath(std::wstring text);

// Whether the macro builder would leave a name from outside as it is in a file's name: it holds no separator and
// nothing that a path can't hold, is no device, and is more than points and blanks.
bool IsPlainFileName(std::wstring_view name);

// An output path of the task as the Convert macro fills it in. The administrator's own text stays, less what no path
// can hold; the placeholders and the variables that the task lists stand for whatever they were filled with. Any other
// text between two percent signs of that own text is a marker that nothing fills.
class OutputPathShape {
public:
    OutputPathShape(std::wstring_view pattern, const std::vector<std::wstring>& filled_variables);

    // The first of the pattern's unfilled markers, as it was written, that the path holds where the pattern has it:
    // among the administrator's own text, in the same order, and not in a value.
    std::optional<std::wstring> UnfilledMarkerIn(std::wstring_view path) const;

private:
    struct Stretch {
        std::wstring text;           // As a path holds it, in lower case.
        std::vector<size_t> origin;  // Of each character, in the pattern.
    };
    struct Marker {
        size_t stretch;
        size_t begin;
        size_t end;
        std::wstring written;
    };

    bool Holds(std::wstring_view stem, const Marker& marker) const;

    std::vector<Stretch> stretches_;  // Something was filled in between each two.
    std::vector<Marker> markers_;
};
