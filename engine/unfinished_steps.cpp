#include "engine/unfinished_steps.h"

#include <windows.h>

#include <shlobj.h>

#include <algorithm>

#include "platform/base/file.h"
#include "platform/base/file_identity.h"
#include "platform/base/handle.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/com/error.h"

namespace {

constexpr wchar_t kRecordsFolder[] = L"KVTaskAddIn\\Unfinished";
constexpr wchar_t kRecordExtension[] = L".steps";
constexpr wchar_t kNewRecordExtension[] = L".new";
constexpr wchar_t kFieldSeparator[] = L"\t";  // No path holds one.
constexpr size_t kFieldCount = 7;
constexpr size_t kFieldCountWithoutHeldTime = 6;  // Of a record written before a hold told when its file was written.
constexpr size_t kFieldCountWithoutHold = 5;      // Of a record written before holds were told apart.
constexpr size_t kFieldCountWithoutCheckOut = 4;  // Of a record written before check-outs were steps.

std::wstring RecordsFolder() {
    wchar_t data[MAX_PATH]{};
    com::Check(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, data));
    return base::JoinPath(data, kRecordsFolder);
}

// The name of a folder of records: a key may hold characters that a name may not.
std::wstring FolderOfKey(const std::wstring& key) {
    unsigned long long hash = 14695981039346656037ull;
    for (const wchar_t c : key) hash = (hash ^ c) * 1099511628211ull;
    return base::JoinPath(RecordsFolder(), base::Format(L"%016llX", hash));
}

// A vault is its name and the folder that its root opens, whatever the root's spelling: another vault may have its root
// in that folder later, or in a folder of that spelling.
std::wstring VaultFolder(const std::wstring& vault_name, const std::wstring& vault_root) {
    const auto root = base::IdentityOf(vault_root);
    const std::wstring place = root && root->rest.empty() ? base::Format(L"%08lX:%016llX", root->volume, root->index)
                                                          : base::ToUpper(base::CanonicalPath(vault_root));
    return FolderOfKey(base::ToUpper(vault_name) + L'\\' + place);
}

// Where the records of a vault were kept while the root's spelling alone named it.
std::wstring FolderByRootSpelling(const std::wstring& vault_root) {
    return FolderOfKey(base::ToUpper(base::WithoutTrailingBackslash(base::CanonicalPath(vault_root))));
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

// A process that may not be asked about runs: only one that is not there has ended.
bool IsRunning(const std::wstring& record_name) {
    const std::vector<std::wstring> parts = base::Split(record_name, L"-");
    if (parts.size() != 3) return false;
    const DWORD process_id = std::wcstoul(parts[0].c_str(), nullptr, 10);
    const base::Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id));
    if (!process) return GetLastError() != ERROR_INVALID_PARAMETER;
    FILETIME created{}, unused{};
    if (!GetProcessTimes(process.Get(), &created, &unused, &unused, &unused)) return true;
    DWORD exit_code = 0;
    if (GetExitCodeProcess(process.Get(), &exit_code) && exit_code != STILL_ACTIVE) return false;
    return RunName(process_id, created) == parts[0] + L"-" + parts[1];
}

// A record that cannot be read is no empty one: its failure is told.
std::vector<SetAsideStep> ReadSteps(const std::wstring& file, HRESULT& unread) {
    std::vector<SetAsideStep> steps;
    const std::optional<std::string> bytes = base::ReadBytes(file);
    if (!bytes) {
        const DWORD error = GetLastError();
        unread = error == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(error);
        return steps;
    }
    for (const std::wstring& line : base::Split(base::Widen(*bytes, CP_UTF8), L"\n")) {
        std::vector<std::wstring> fields;
        size_t begin = 0;
        for (size_t end; (end = line.find(kFieldSeparator, begin)) != line.npos; begin = end + 1) {
            fields.push_back(line.substr(begin, end - begin));
        }
        fields.push_back(line.substr(begin));
        if ((fields.size() != kFieldCount && fields.size() != kFieldCountWithoutHeldTime &&
             fields.size() != kFieldCountWithoutHold && fields.size() != kFieldCountWithoutCheckOut) ||
            fields[0].empty()) {
            continue;
        }
        steps.push_back({fields[0], fields[1], fields[2], std::wcstol(fields[3].c_str(), nullptr, 10),
                         fields.size() > kFieldCountWithoutCheckOut && fields[4] == L"1",
                         fields.size() > kFieldCountWithoutHold && fields[5] == L"1"});
        SetAsideStep& step = steps.back();
        if (fields.size() > kFieldCountWithoutHeldTime && !fields[6].empty()) {
            step.held_written = base::FileTime(std::wcstoll(fields[6].c_str(), nullptr, 10));
        }
    }
    return steps;
}

}  // namespace

void UnfinishedSteps::Begin(const std::wstring& vault_name, const std::wstring& vault_root) {
    // The run before, in this process, has put back or done away with all that it set aside.
    if (!file_.empty()) base::RemoveFile(file_);
    steps_.clear();
    folder_ = VaultFolder(vault_name, vault_root);
    earlier_folder_ = FolderByRootSpelling(vault_root);
    file_ = base::JoinPath(folder_, ThisRunName() + kRecordExtension);
}

std::vector<SetAsideStep>::iterator UnfinishedSteps::Known(const std::wstring& path) {
    return std::ranges::find_if(steps_, [&](const SetAsideStep& each) { return base::EqualsNoCase(each.path, path); });
}

// A hold stays until it is let go, whatever step is taken at the path meanwhile.
void UnfinishedSteps::Set(const SetAsideStep& step) {
    const auto known = Known(step.path);
    if (known == steps_.end()) {
        steps_.push_back(step);
    } else if (known->held && !step.held) {
        const std::optional<base::FileTime> held_written = known->held_written;
        *known = step;
        known->held = true;
        known->held_written = held_written;
    } else {
        *known = step;
    }
    Write();
}

void UnfinishedSteps::Hold(const std::wstring& path, std::optional<base::FileTime> written) {
    auto known = Known(path);
    if (known == steps_.end()) known = steps_.insert(steps_.end(), {.path = path});
    known->held = true;
    known->held_written = written;
    Write();
}

bool UnfinishedSteps::IsHeld(const std::wstring& path) const {
    return std::ranges::any_of(
        steps_, [&](const SetAsideStep& each) { return each.held && base::EqualsNoCase(each.path, path); });
}

void UnfinishedSteps::LetGo(const std::wstring& path) {
    const auto known = Known(path);
    if (known == steps_.end() || !known->held) return;
    known->held = false;
    known->held_written.reset();
    if (known->IsHoldAlone()) steps_.erase(known);
    com::Attempt([&] { Write(); });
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
            return each.checked_out && each.aside.empty() && each.written.empty() && !each.held;
        }) == 0) {
        return;
    }
    com::Attempt([&] { Write(); });
}

void UnfinishedSteps::Clear(const std::wstring& path) {
    const auto known = Known(path);
    if (known == steps_.end()) return;
    if (known->held) {
        *known = {.path = known->path, .held = true, .held_written = known->held_written};
    } else {
        steps_.erase(known);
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
            {step.path, step.aside, step.written, std::to_wstring(step.removed_id), step.checked_out ? L"1" : L"0",
             step.held ? L"1" : L"0", step.held_written ? std::to_wstring(step.held_written->count()) : L""},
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

// Each record is renamed to a name of this run before it is read: of two runs that start at once, the one that renames
// it first has it, and the other leaves it. A run that ends while it has one leaves it to the next under that name.
std::vector<UnfinishedSteps::LeftOver> UnfinishedSteps::TakeOver() const {
    std::vector<LeftOver> taken;
    for (const std::wstring& folder : {folder_, earlier_folder_}) {
        WIN32_FIND_DATAW entry{};
        const base::FindHandle search(FindFirstFileW(base::JoinPath(folder, L"*").c_str(), &entry));
        if (!search) continue;
        do {
            const std::wstring name = entry.cFileName;
            const std::wstring path = base::JoinPath(folder, name);
            if (base::EqualsNoCase(base::Extension(name), kNewRecordExtension)) {
                // Its run ended before the record took its place.
                if (!IsRunning(base::Stem(base::Stem(name)))) base::RemoveFile(path);
                continue;
            }
            if (!base::EqualsNoCase(base::Extension(name), kRecordExtension) || IsRunning(base::Stem(name))) continue;
            com::CheckWin32(base::CreateFolders(folder_));
            const std::wstring own = base::JoinPath(folder_, ThisRunName() + kRecordExtension);
            if (MoveFileExW(path.c_str(), own.c_str(), MOVEFILE_WRITE_THROUGH)) {
                LeftOver left_over{.file = own, .ended_run_file = path};
                left_over.steps = ReadSteps(own, left_over.unread);
                taken.push_back(std::move(left_over));
            }
        } while (FindNextFileW(search.Get(), &entry));
    }
    return taken;
}

void UnfinishedSteps::Forget(const LeftOver& left_over) {
    base::RemoveFile(left_over.file);
}

// Under the name of its ended run, the next run on the vault takes it again, be it of this process.
void UnfinishedSteps::GiveBack(const LeftOver& left_over) {
    MoveFileExW(left_over.file.c_str(), left_over.ended_run_file.c_str(), MOVEFILE_WRITE_THROUGH);
}
