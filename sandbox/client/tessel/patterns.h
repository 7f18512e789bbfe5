#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace sandbox {

struct Pattern {
    std::wstring text;
    bool is_variable;
    std::wstring menu_text;
    std::wstring menu_path;
};

// Lets the user choose from a menu of the patterns beside a button. Null when nothing was chosen.
const Pattern* ChoosePattern(const std::vector<Pattern>& patterns, HWND button);

// Colours the patterns in a rich edit control that holds `text`. Its selection and what can be undone stay.
void MarkPatterns(const std::vector<Pattern>& patterns, HWND edit, std::wstring text);

}  // namespace sandbox
