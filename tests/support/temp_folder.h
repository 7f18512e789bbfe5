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

// Where the add-in keeps the record of a run's steps until they are over.
std::wstring RecordsFolder();
