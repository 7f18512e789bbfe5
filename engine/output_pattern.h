#pragma once

#include <string>
#include <string_view>
#include <vector>

// Replaces a placeholder in an output path of the task. A configuration, a revision or a workflow state may make
// sub-folders there, but cannot lead out of the folder that the pattern names. The macro could not see to that: to it,
// they look like the rest of the pattern.
void FillOutputPattern(std::wstring& pattern, std::wstring_view placeholder, const std::wstring& value);

// Whether the macro builder would leave a name from outside as it is in a file's name: it holds no separator and
// nothing that a path can't hold, is no device, and is more than points and blanks.
bool IsPlainFileName(std::wstring_view name);

// What may be a card variable's marker in an output path: each text between two percent signs that follow each other.
std::vector<std::wstring> VariableMarkers(std::wstring_view pattern);
