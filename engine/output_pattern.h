#pragma once

#include <string>
#include <string_view>

// Replaces a placeholder in an output path of the task. A configuration, a revision or a workflow state may make
// sub-folders there, but cannot lead out of the folder that the pattern names. The macro could not see to that: to it,
// they look like the rest of the pattern.
void FillOutputPattern(std::wstring& pattern, std::wstring_view placeholder, const std::wstring& value);

// A text as steps of a path below some folder: characters that a path cannot hold are left out, and so are steps of
// nothing but points and blanks, which could lead up and out of it.
std::wstring AsRelativePath(std::wstring text);
