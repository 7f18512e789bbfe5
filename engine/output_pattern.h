#pragma once

#include <string>
#include <string_view>
#include <vector>

// Replaces a placeholder in an output path of the task. A configuration, a revision or a workflow state may make
// sub-folders there, but cannot lead out of the folder that the pattern names. The macro could not see to that: to it,
// they look like the rest of the pattern.
void FillOutputPattern(std::wstring& pattern, std::wstring_view placeholder, const std::wstring& value);

// How an output path names a card variable: between two percent signs.
std::wstring VariableMarker(std::wstring_view name);

// The card variables of a task's UsedVariables, whose names it joins with commas. A name may hold commas of its own:
// pieces that follow one another form one more name where one of the output paths holds that name's marker. Each name
// comes once; empty pieces are none.
std::vector<std::wstring> UsedVariableNames(std::wstring_view list, const std::vector<std::wstring>& paths);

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

// What may be a card variable's marker in an output path: each text between two percent signs that follow each other.
std::vector<std::wstring> VariableMarkers(std::wstring_view pattern);
