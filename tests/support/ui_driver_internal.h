// What the files of the driver share.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace driver {

[[noreturn]] void Fail(const std::wstring& reason);
std::string Utf8(const std::wstring& text);

bool HasClass(HWND window, const wchar_t* name);
bool IsDialog(HWND window);
std::vector<HWND> Children(HWND parent);
std::vector<HWND> VisibleTopLevelWindows();

// The x of the first dark pixel of the window's client area inside `area`, or -1.
int FirstInk(HWND window, const RECT& area);

// From now on, the message boxes, dialogs and menus that this thread opens are dealt with.
void WatchPopups();

}  // namespace driver
