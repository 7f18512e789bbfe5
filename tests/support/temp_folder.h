#pragma once

#include <string>
#include <string_view>
#include <vector>

// A new empty folder, which goes away with all that it holds.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const std::wstring& Path() const { return path_; }
    std::wstring operator/(std::wstring_view relative_path) const;

private:
    std::wstring path_;
};

// The paths of the files in a folder and all below it, relative to it and sorted.
std::vector<std::wstring> FilesBelow(const std::wstring& folder);

// The path through the short names of its steps that have one. Empty for a path that does not exist.
std::wstring ShortPath(const std::wstring& path);

// The same place through Wine's drive of the whole Unix file system, a second mapping of every folder. Empty when
// Wine does not tell.
std::wstring ThroughSecondDrive(const std::wstring& path);

// Where the add-in keeps the record of a run's steps until they are over.
std::wstring UnfinishedRunsFolder();
