#include "sandbox/korvapp/basic/files.h"

#include "platform/base/file.h"
#include "platform/base/text.h"
#include "sandbox/korvapp/basic/errors.h"

namespace sandbox::basic {

constexpr long kLastFileNumber = 511;

long Files::FreeNumber() const {
    long number = 1;
    while (files_.contains(number)) ++number;
    return number;
}

void Files::Open(long number, const std::wstring& path, Mode mode) {
    if (number < 1 || number > kLastFileNumber) Raise(kBadFileNumber);
    if (files_.contains(number)) Raise(kFileAlreadyOpen);
    File file;
    if (mode == Mode::Input) {
        const std::optional<std::string> bytes = base::ReadBytes(path);
        CheckFile(bytes.has_value());
        file.unread = base::Widen(*bytes, CP_ACP);
    } else {
        const bool append = mode == Mode::Append;
        file.output = base::Handle(CreateFileW(path.c_str(), append ? FILE_APPEND_DATA : GENERIC_WRITE, FILE_SHARE_READ,
                                               nullptr, append ? OPEN_ALWAYS : CREATE_ALWAYS, 0, nullptr));
        CheckFile(static_cast<bool>(file.output));
    }
    files_.emplace(number, std::move(file));
}

void Files::Write(long number, const std::wstring& text) {
    const File& file = Find(number);
    if (!file.output) Raise(kBadFileMode);
    const std::string bytes = base::Narrow(text, CP_ACP);
    DWORD written = 0;
    CheckFile(WriteFile(file.output.Get(), bytes.data(), bytes.size(), &written, nullptr));
}

std::wstring Files::ReadLine(long number) {
    File& file = Find(number);
    if (file.output) Raise(kBadFileMode);
    if (file.unread.empty()) Raise(kInputPastEnd);
    const std::wstring line = file.unread.substr(0, file.unread.find(L'\r'));
    file.unread.erase(0, line.size() + 1);
    if (file.unread.starts_with(L'\n')) file.unread.erase(0, 1);
    return line;
}

Files::File& Files::Find(long number) {
    const auto found = files_.find(number);
    if (found == files_.end()) Raise(kBadFileNumber);
    return found->second;
}

void CheckFile(bool succeeded) {
    constexpr std::pair<DWORD, long> kErrors[] = {{ERROR_FILE_NOT_FOUND, kFileNotFound},
                                                  {ERROR_PATH_NOT_FOUND, kPathNotFound},
                                                  {ERROR_INVALID_NAME, kBadFileNumber},
                                                  {ERROR_SHARING_VIOLATION, kPermissionDenied}};
    if (succeeded) return;
    for (const auto& [code, number] : kErrors) {
        if (code == GetLastError()) Raise(number);
    }
    Raise(kFileAccess);
}

}  // namespace sandbox::basic
