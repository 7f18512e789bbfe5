#pragma once

#include <string_view>

enum class WindowAction { None, PressEnter, PressEscape, Close, NoteSchedulerAndPressEnter };

// What to do about a top-level window of the application, on a host where nobody can answer it.
WindowAction ActionForWindow(std::wstring_view title, std::wstring_view parent_title);
