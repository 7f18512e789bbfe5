#pragma once

#include <string>
#include <string_view>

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
