// Other spellings that Windows opens as the same existing place.
#pragma once

#include <string>

// The short name that Windows gives a path that exists.
std::wstring ShortPath(const std::wstring& path);

// The same place through Wine's drive of the whole Unix file system, a second mapping of every folder. Empty when
// there is none.
std::wstring ThroughSecondDrive(const std::wstring& path);
