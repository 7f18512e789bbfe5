// Other spellings that Windows opens as the same existing place.
#pragma once

#include <string>

// The short name that Windows gives a path that exists.
std::wstring ShortPath(const std::wstring& path);

// The same place through Wine's drive of the whole Unix file system, a second mapping of every folder. Empty when
// there is none.
std::wstring ThroughSecondDrive(const std::wstring& path);

// The folder that Wine opens for the share \\<host>\files, made anew in its prefix: a second spelling of every place in
// it, as a share of the machine's own folder is. Empty when there is none.
std::wstring ShareFolder(const std::wstring& host);
