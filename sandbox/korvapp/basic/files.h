#pragma once

#include <map>
#include <string>

#include "platform/base/handle.h"

namespace sandbox::basic {

// The numbered files of Open, Print # and Close. They hold text in the system's code page.
class Files {
public:
    enum class Mode { Input, Output, Append };

    long FreeNumber() const;
    void Open(long number, const std::wstring& path, Mode mode);
    void Close(long number) { files_.erase(number); }
    void CloseAll() { files_.clear(); }

    void Write(long number, const std::wstring& text);
    std::wstring ReadLine(long number);
    bool AtEnd(long number) { return Find(number).unread.empty(); }

private:
    struct File {
        base::Handle output;
        std::wstring unread;
    };

    File& Find(long number);

    std::map<long, File> files_;
};

// Raises the language's error for the last Windows error, unless a file operation succeeded.
void CheckFile(bool succeeded);

}  // namespace sandbox::basic
