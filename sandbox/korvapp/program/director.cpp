/*
 * Plays scripted faults at named points of the application's run and journals what the application
 * does. The constructor takes the control folder from an environment variable and reads the
 * behaviour file there. Without the variable folder_ stays empty, behaviour_ keeps its defaults
 * and the recording methods do nothing. Pass numbers the call through Count, then plays a due
 * fault with Play or returns it to the caller. Tallies and journals are files in that folder, so
 * they carry on from one process to the next.
 */
#include "sandbox/korvapp/program/director.h"

#include <algorithm>
#include <cstdlib>

#include "platform/base/file.h"
#include "platform/base/path.h"
#include "platform/com/error.h"
#include "sandbox/korvapp/control_files.h"

namespace sandbox {
namespace {

constexpr size_t kGrowthBytes = 300 << 20;
constexpr wchar_t kSchedulerTitle[] = L"Pending jobs - Korvane Task Scheduler";

void Append(const std::wstring& folder, const wchar_t* file, const nlohmann::json& entry) {
    // Without an indent dump() gives a single line and escapes line breaks inside strings, so one
    // entry is one line of the file.
    if (!folder.empty()) com::CheckWin32(base::AppendBytes(base::JoinPath(folder, file), entry.dump() + "\n"));
}

// MessageBoxW holds the caller here until the box is answered, while its own message loop goes on
// dispatching this thread's messages.
void AwaitAnswer(const std::wstring& title) {
    MessageBoxW(nullptr, L"The application needs an answer before it can go on.", title.c_str(), MB_OK);
}

}  // namespace

Director::Director() {
    const wchar_t* const folder = _wgetenv(kControlVariable);
    if (!folder) return;
    folder_ = folder;
    behaviour_ = nlohmann::json::parse(base::ReadBytes(base::JoinPath(folder_, kBehaviourFile)).value());
}

const ApplicationFault* Director::Pass(const std::wstring& point) {
    // A point that no fault names gets no tally file and costs no disk access.
    if (std::ranges::count(behaviour_.faults, point, &ApplicationFault::at) == 0) return nullptr;

    const int call = Count(point);
    for (const ApplicationFault& fault : behaviour_.faults) {
        // A fault whose call is 0 is due at each call, one whose call is 2 just when Count returns
        // 2.
        if (fault.at != point || (fault.call != 0 && fault.call != call)) continue;
        // The pointer leads into behaviour_ and holds as long as the Director does. Faults listed
        // after this one are not played in this call.
        if (fault.mishap == Mishap::Fail || fault.mishap == Mishap::Decline) return &fault;
        Play(fault);
    }
    return nullptr;
}

void Director::Play(const ApplicationFault& fault) {
    if (fault.mishap == Mishap::Crash) TerminateProcess(GetCurrentProcess(), EXCEPTION_ACCESS_VIOLATION);
    if (fault.mishap == Mishap::Hang) Sleep(INFINITE);
    if (fault.mishap == Mishap::Dialog) AwaitAnswer(fault.title);
    if (fault.mishap == Mishap::Scheduler) AwaitAnswer(kSchedulerTitle);
    // 300 << 20 is 314,572,800 bytes. Filling the string touches its pages, and keeping it in a
    // member holds the memory until the Director goes.
    if (fault.mishap == Mishap::Grow) ballast_.emplace_back(kGrowthBytes, '*');
}

int Director::Count(const std::wstring& name) const {
    const std::wstring tally = base::JoinPath(folder_, name + L".tally");
    // One byte is added per call and the file's length is the count. The byte goes in before the
    // reading, so the first call gets 1.
    com::CheckWin32(base::AppendBytes(tally, "|"));
    return static_cast<int>(base::ReadBytes(tally).value().size());
}

void Director::RecordStart(const Preferences& preferences) const {
    Append(folder_, kStartsFile,
           StartEntry{GetCommandLineW(), GetCurrentProcessId(), CreationTime(GetCurrentProcess()), preferences});
}

void Director::RecordCall(const std::wstring& call) const {
    Append(folder_, kCallsFile, call);
}

void Director::RecordMacro(std::string_view bytes) const {
    if (folder_.empty()) return;
    com::CheckWin32(base::WriteBytes(base::JoinPath(folder_, base::Format(kMacroFile, Count(L"received"))), bytes));
}

void Director::Record(const MacroEndEntry& entry) const {
    Append(folder_, kMacroEndsFile, entry);
}

void Director::Record(const SaveEntry& entry) const {
    Append(folder_, kSavesFile, entry);
}

void Director::Record(const PrintEntry& entry) const {
    Append(folder_, kPrintsFile, entry);
}

void Director::Record(const WorkEntry& entry) const {
    Append(folder_, kWorkFile, entry);
}

DocumentContent ParseDocument(const std::string& bytes) {
    const auto json = nlohmann::json::parse(bytes, nullptr, false);
    // Parsing without exceptions turns malformed or empty input into a discarded value, which is
    // no object, so such a file opens with the default content.
    DocumentContent content = json.is_object() ? json.get<DocumentContent>() : DocumentContent{};
    if (content.configurations.empty()) content.configurations = DocumentContent{}.configurations;
    if (content.sheets.empty()) content.sheets = DocumentContent{}.sheets;
    return content;
}

std::string PlaceholderBytes(const SaveEntry& entry) {
    const nlohmann::json description{
        {"source", entry.source}, {"label", entry.label}, {"preferences", entry.preferences}};
    return description.dump(2) + "\n";
}

}  // namespace sandbox
