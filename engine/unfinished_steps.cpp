#include "engine/unfinished_steps.h"

#include <windows.h>

#include <shlobj.h>

#include <algorithm>

#include "platform/base/file.h"
#include "platform/base/handle.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/com/error.h"

namespace {

constexpr wchar_t kRecordsFolder[] = L"KVTaskAddIn\\Unfinished";
constexpr wchar_t kRecordExtension[] = L".steps";
constexpr wchar_t kNewRecordExtension[] = L".new";
constexpr wchar_t kFieldSeparator[] = L"\t";  // No path holds one.
constexpr size_t kFieldCount = 5;
constexpr size_t kFieldCountWithoutCheckOut = 4;  // Of a record written before check-outs were steps.

// A vault is known on this machine by its root. Its name would be the folder's, were it not for the characters that a
// root may hold and a name may not.
std::wstring VaultFolder(const std::wstring& vault_root) {
    wchar_t data[MAX_PATH]{};
    com::Check(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, data));
    const std::wstring root = base::ToUpper(base::WithoutTrailingBackslash(base::CanonicalPath(vault_root)));
    unsigned long long hash = 14695981039346656037ull;
    for (const wchar_t c : root) hash = (hash ^ c) * 1099511628211ull;
    return base::JoinPath(base::JoinPath(data, kRecordsFolder), base::Format(L"%016llX", hash));
}

// A run is its process, told from a later one of the same number by its start.
std::wstring RunName(DWORD process_id, const FILETIME& created) {
    return base::Format(L"%lu-%08lX%08lX", process_id, created.dwHighDateTime, created.dwLowDateTime);
}

std::wstring ThisRunName() {
    FILETIME created{}, unused{};
    GetProcessTimes(GetCurrentProcess(), &created, &unused, &unused, &unused);
    static unsigned last_number = 0;  // Two runs of one process are two.
    return base::Format(L"%s-%u", RunName(GetCurrentProcessId(), created), ++last_number);
}

bool IsRunning(const std::wstring& record_name) {
    const std::vector<std::wstring> parts = base::Split(record_name, L"-");
    if (parts.size() != 3) return false;
    const DWORD process_id = std::wcstoul(parts[0].c_str(), nullptr, 10);
    const base::Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id));
    FILETIME created{}, unused{};
    if (!process || !GetProcessTimes(process.Get(), &created, &unused, &unused, &unused)) return false;
    DWORD exit_code = 0;
    if (GetExitCodeProcess(process.Get(), &exit_code) && exit_code != STILL_ACTIVE) return false;
    return RunName(process_id, created) == parts[0] + L"-" + parts[1];
}

std::vector<SetAsideStep> ReadSteps(const std::wstring& file) {
    std::vector<SetAsideStep> steps;
    const std::optional<std::string> bytes = base::ReadBytes(file);
    if (!bytes) return steps;
    for (const std::wstring& line : base::Split(base::Widen(*bytes, CP_UTF8), L"\n")) {
        std::vector<std::wstring> fields;
        size_t begin = 0;
        for (size_t end; (end = line.find(kFieldSeparator, begin)) != line.npos; begin = end + 1) {
            fields.push_back(line.substr(begin, end - begin));
        }
        fields.push_back(line.substr(begin));
        if ((fields.size() != kFieldCount && fields.size() != kFieldCountWithoutCheckOut) || fields[0].empty()) {
            continue;
        }
        steps.push_back({fields[0], fields[1], fields[2], std::wcstol(fields[3].c_str(), nullptr, 10),
                         fields.size() == kFieldCount && fields[4] == L"1"});
    }
    return steps;
}

}  // namespace

void UnfinishedSteps::Begin(const std::wstring& vault_root) {
    // The run before, in this process, has put back or done away with all that it set aside.
    if (!file_.empty()) base::RemoveFile(file_);
    steps_.clear();
    file_ = base::JoinPath(VaultFolder(vault_root), ThisRunName() + kRecordExtension);
}

std::vector<SetAsideStep>::iterator UnfinishedSteps::Known(const std::wstring& path) {
    return std::ranges::find_if(steps_, [&](const SetAsideStep& each) { return base::EqualsNoCase(each.path, path); });
}

void UnfinishedSteps::Set(const SetAsideStep& step) {
    const auto known = Known(step.path);
    if (known == steps_.end()) {
        steps_.push_back(step);
    } else {
        *known = step;
    }
    Write();
}

void UnfinishedSteps::SetCheckedOut(const std::vector<std::wstring>& paths) {
    if (paths.empty()) return;
    for (const std::wstring& path : paths) {
        auto known = Known(path);
        if (known == steps_.end()) known = steps_.insert(steps_.end(), {.path = path});
        known->checked_out = true;
    }
    Write();
}

void UnfinishedSteps::ForgetCheckOuts() {
    if (std::erase_if(steps_, [](const SetAsideStep& each) {
            return each.checked_out && each.aside.empty() && each.written.empty();
        }) == 0) {
        return;
    }
    com::Attempt([&] { Write(); });
}

void UnfinishedSteps::Clear(const std::wstring& path) {
    if (std::erase_if(steps_, [&](const SetAsideStep& each) { return base::EqualsNoCase(each.path, path); }) == 0) {
        return;
    }
    com::Attempt([&] { Write(); });
}

// Written aside and then put in the record's place, so that a run that ends half-way through leaves the record as it
// was.
void UnfinishedSteps::Write() const {
    if (steps_.empty()) {
        if (!base::RemoveFile(file_) && GetLastError() != ERROR_FILE_NOT_FOUND)
            com::Throw(HRESULT_FROM_WIN32(GetLastError()));
        return;
    }
    std::wstring text;
    for (const SetAsideStep& step : steps_) {
        text += base::Join(
            {step.path, step.aside, step.written, std::to_wstring(step.removed_id), step.checked_out ? L"1" : L"0"},
            kFieldSeparator);
        text += L"\n";
    }
    const std::string bytes = base::Narrow(text, CP_UTF8);
    const std::wstring new_file = file_ + kNewRecordExtension;
    com::CheckWin32(base::CreateFolders(base::ParentFolder(file_)));
    {
        const base::Handle file(CreateFileW(new_file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr));
        if (!file) com::Throw(HRESULT_FROM_WIN32(GetLastError()));
        DWORD written = 0;
        com::CheckWin32(WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                        written == bytes.size());
        com::CheckWin32(FlushFileBuffers(file.Get()));
    }
    com::CheckWin32(MoveFileExW(new_file.c_str(), file_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

std::vector<UnfinishedSteps::LeftOver> UnfinishedSteps::Find(const std::wstring& vault_root) {
    std::vector<LeftOver> found;
    const std::wstring folder = VaultFolder(vault_root);
    WIN32_FIND_DATAW entry{};
    const base::FindHandle search(FindFirstFileW(base::JoinPath(folder, L"*").c_str(), &entry));
    if (!search) return found;
    do {
        const std::wstring name = entry.cFileName;
        const std::wstring path = base::JoinPath(folder, name);
        if (base::EqualsNoCase(base::Extension(name), kNewRecordExtension)) {
            // Its run ended before the record took its place.
            if (!IsRunning(base::Stem(base::Stem(name)))) base::RemoveFile(path);
        } else if (base::EqualsNoCase(base::Extension(name), kRecordExtension) && !IsRunning(base::Stem(name))) {
            found.push_back({path, ReadSteps(path)});
        }
    } while (FindNextFileW(search.Get(), &entry));
    return found;
}

void UnfinishedSteps::Forget(const LeftOver& left_over) {
    base::RemoveFile(left_over.file);
}
