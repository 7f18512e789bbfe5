// File types by extension: the text after a path's last point, whatever its case.
#pragma once

#include <string_view>

#include "common/task_vars.h"

inline constexpr wchar_t kPartExtension[] = L"kvpprt";
inline constexpr wchar_t kAssemblyExtension[] = L"kvpasm";
inline constexpr wchar_t kDrawingExtension[] = L"kvpdrw";

// The extension is given without its point. A path that has no point is its own extension.
bool HasExtension(std::wstring_view path, std::wstring_view extension);
// Whether the application opens the file as a drawing, native or imported.
bool IsDrawingFile(std::wstring_view path);

// A KORVANE part, assembly or drawing.
bool IsNativeFileType(std::wstring_view path);

// Whether a task of this type can work on the file. Only Convert and Print tasks refuse any.
bool IsKnownFileType(std::wstring_view path, TaskType task_type);
