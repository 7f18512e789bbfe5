// Macros for the tests of the driver and the run, which have no use for the templates.
#pragma once

#include <string>

// Opens a file as `doc`, runs the statements, and closes it. They may use `app`, and `Save PATH` to save the document.
std::wstring MacroWith(const std::wstring& path, const std::wstring& statements);

inline constexpr wchar_t kIdleMacro[] = L"Sub main()\nEnd Sub\n";
