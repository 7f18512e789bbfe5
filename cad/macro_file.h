#pragma once

#include <string>
#include <string_view>

// A macro in a temporary file, which goes away with this object. Failures are thrown.
class MacroFile {
public:
    explicit MacroFile(std::wstring_view text);
    MacroFile(const MacroFile&) = delete;
    MacroFile& operator=(const MacroFile&) = delete;
    ~MacroFile();

    // Gives the file the extension without which the application does not run it.
    void GiveMacroExtension();

    // Copies the file to where the add-in's "ScriptCopyPath" says, if it is set and that can be done.
    void CopyForInspection() const;

    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
};
