/*
 * Sets up how the application behaves and reads back its journal, with a folder as the link. The
 * constructor writes the behaviour there and names the folder in an environment variable, which
 * processes started afterwards inherit. Journal reads the files afresh on each call: macros whole,
 * the others as one JSON value per line. The recorded starts also serve to find the processes that
 * still run, so that they can be counted or ended.
 */
#include "sandbox/korvapp/control.h"

#include <algorithm>
#include <sstream>

#include "platform/base/file.h"
#include "platform/base/handle.h"
#include "platform/base/path.h"
#include "platform/com/error.h"
#include "sandbox/korvapp/control_files.h"
#include "sandbox/korvapp/registration.h"

namespace sandbox {
namespace {

struct SheetSize {
    const wchar_t* name;
    long code;
    // Differs from `code` only for A and A4.
    long upright_code;
    double long_side;
    double short_side;
};

constexpr SheetSize kSheetSizes[] = {
    {L"A", 0, 1, 0.2794, 0.2159},  {L"B", 2, 2, 0.4318, 0.2794},      {L"C", 3, 3, 0.5588, 0.4318},
    {L"D", 4, 4, 0.8636, 0.5588},  {L"E", 5, 5, 1.1176, 0.8636},      {L"A4", 6, 7, 0.297, 0.210},
    {L"A3", 8, 8, 0.420, 0.297},   {L"A2", 9, 9, 0.594, 0.420},       {L"A1", 10, 10, 0.841, 0.594},
    {L"A0", 11, 11, 1.189, 0.841}, {L"Custom", 12, 12, 0.500, 0.250},
};

template <class Entry>
std::vector<Entry> ReadEntries(const std::wstring& folder, const wchar_t* file) {
    std::vector<Entry> entries;
    std::istringstream lines(base::ReadBytes(base::JoinPath(folder, file)).value_or(""));
    // A line without its end is still being written.
    for (std::string line; std::getline(lines, line) && !lines.eof();) {
        entries.push_back(nlohmann::json::parse(line).get<Entry>());
    }
    return entries;
}

std::vector<std::string> ReadMacros(const std::wstring& folder) {
    std::vector<std::string> macros;
    // Ends at the first number without a readable file, so files after a gap would be missed.
    for (int number = 1;; ++number) {
        auto macro = base::ReadBytes(base::JoinPath(folder, base::Format(kMacroFile, number)));
        if (!macro) return macros;
        macros.push_back(std::move(*macro));
    }
}

std::vector<base::Handle> RunningProcesses(const std::wstring& folder) {
    std::vector<base::Handle> running;
    for (const StartEntry& start : ReadEntries<StartEntry>(folder, kStartsFile)) {
        base::Handle process(
            OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE, FALSE, start.process_id));
        // A process id can be used again after its process ends, so the creation time must match
        // too. Opening it does not prove that it runs, since the object outlives the process while
        // a handle is open; hence the wait of zero.
        if (process && CreationTime(process.Get()) == start.creation_time &&
            WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT) {
            running.push_back(std::move(process));
        }
    }
    return running;
}

}  // namespace

SheetContent SheetOfSize(std::wstring name, const std::wstring& size, bool upright) {
    const auto found = std::ranges::find(kSheetSizes, size, &SheetSize::name);
    if (found == std::end(kSheetSizes)) com::Throw(E_INVALIDARG);
    // A4 upright gives code 7 and 0.210 by 0.297; A3 keeps code 8 and just swaps its sides.
    if (upright) return {std::move(name), found->upright_code, found->short_side, found->long_side};
    return {std::move(name), found->code, found->long_side, found->short_side};
}

std::string DocumentBytes(const DocumentContent& content) {
    return nlohmann::json(content).dump() + "\n";
}

ULONGLONG CreationTime(HANDLE process) {
    FILETIME creation{}, unused{};
    // A failure leaves the zeros in place, so the result is 0.
    GetProcessTimes(process, &creation, &unused, &unused, &unused);
    return ULONGLONG{creation.dwHighDateTime} << 32 | creation.dwLowDateTime;
}

ApplicationControl::ApplicationControl(std::wstring folder, const ApplicationBehaviour& behaviour)
    : folder_(std::move(folder)) {
    com::CheckWin32(base::CreateFolders(folder_));
    com::CheckWin32(base::WriteBytes(base::JoinPath(folder_, kBehaviourFile), nlohmann::json(behaviour).dump()));
    if (behaviour.major_revision != kInstalledRevision) {
        revision_key_ = RegisterTypeLibraryAs(behaviour.major_revision, folder_);
    }
    // Set last, so that an application that sees the folder finds the behaviour already written
    // and its revision registered.
    com::CheckWin32(SetEnvironmentVariableW(kControlVariable, folder_.c_str()));
}

ApplicationControl::~ApplicationControl() {
    SetEnvironmentVariableW(kControlVariable, nullptr);
    // Reading the starts can throw, and an exception must not leave a destructor.
    com::Attempt([&] { EndRunning(); });
    if (!revision_key_.empty()) RegDeleteTreeW(HKEY_LOCAL_MACHINE, revision_key_.c_str());
}

ApplicationJournal ApplicationControl::Journal() const {
    return {.starts = ReadEntries<StartEntry>(folder_, kStartsFile),
            .calls = ReadEntries<std::wstring>(folder_, kCallsFile),
            .macros = ReadMacros(folder_),
            .macro_ends = ReadEntries<MacroEndEntry>(folder_, kMacroEndsFile),
            .saves = ReadEntries<SaveEntry>(folder_, kSavesFile),
            .prints = ReadEntries<PrintEntry>(folder_, kPrintsFile),
            .work = ReadEntries<WorkEntry>(folder_, kWorkFile)};
}

int ApplicationControl::Running() const {
    return static_cast<int>(RunningProcesses(folder_).size());
}

void ApplicationControl::EndRunning() const {
    for (const base::Handle& process : RunningProcesses(folder_)) {
        // TerminateProcess may return before the process is gone, and Running would still count it
        // without the wait. Where termination fails there is no wait, as it might never end.
        if (TerminateProcess(process.Get(), 1)) WaitForSingleObject(process.Get(), INFINITE);
    }
}

}  // namespace sandbox
