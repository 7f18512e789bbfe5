/*
 * Prepares a vault with three parts and a convert task, then sends the run command to the add-in
 * in this process and collects what came of it. The setters must come before Run, which clears the
 * statuses and progress of the run before, so the checks after it read the latest run alone.
 */
#include "tests/e2e/run_fixture.h"

#include <algorithm>

#include "addin/add_in.h"
#include "platform/base/file.h"
#include "platform/base/scope_exit.h"

namespace {

constexpr DWORD kSuspensionTick = 1;

const base::RegistryValue kStartupProgram = base::RegistryValue::Text(L"%windir%\\tool.exe", REG_EXPAND_SZ);

}  // namespace

RunFixture::RunFixture()
    : startup_entry(HKEY_CURRENT_USER, LR"(Software\Korvane\Startup\Applications\Tool)", L"", kStartupProgram) {
    for (const wchar_t* path : {L"a.kvpprt", L"b.kvpprt", L"c.kvpprt"}) {
        vault.Put({.path = path, .version = 2, .configurations = {L"@", L"Default"}});
        selection.push_back({path});
    }
    instance.variables = {{vars::kType, 1}, {vars::kFileFormat, L"Adobe PDF (*.pdf)"}, {vars::kErrorLogPath, L"Logs"}};
    SetMacro(kSavePdf);
}

void RunFixture::UseBuiltDll() {
    // The class is found through its registered ProgID, so the DLL must be registered first. Call
    // this before the first Run, which makes its own add-in only while the pointer is empty.
    CLSID class_id{};
    com::Check(CLSIDFromProgID(L"KVTaskAddIn.KVTaskAddIn", &class_id));
    com::Check(CoCreateInstance(class_id, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(add_in.Put())));
}

void RunFixture::SetMacro(const std::wstring& statements) {
    instance.variables[vars::kScript] = MacroWith(L"<Filepath>", statements);
}

HRESULT RunFixture::Run() {
    if (!add_in) add_in = com::Make<CKVTaskAddIn>(ticks, kSuspensionTick);
    // Counting up gives each run its own folder, \1 and then \2, so a second run does not share
    // the first one's.
    const std::wstring folder = temp / std::to_wstring(++runs_);
    const sandbox::ApplicationControl application(folder, behaviour);

    const std::wstring macro_folder = folder + L"\\Temp";
    base::CreateFolders(macro_folder);
    // The old folder is read here, before TMP changes, and put back on leaving the scope, even by
    // an exception.
    const base::ScopeExit restore([old = base::TempFolder()] { SetEnvironmentVariableW(L"TMP", old.c_str()); });
    SetEnvironmentVariableW(L"TMP", macro_folder.c_str());

    instance.state = TaskRunning;
    instance.statuses.clear();
    instance.progress.clear();
    auto items = Select(selection);
    SAFEARRAY* array = items.Unlock();
    ArxCmd command{.type = CmdRun, .vault = vault.Identity(), .object = instance.Identity()};
    const HRESULT result = add_in->HandleCommand(&command, &array);

    cancel_flag = command.cancel == VARIANT_TRUE;
    journal = application.Journal();
    EXPECT_EQ(application.Running(), 0);
    // Whatever the road of the run: either can wait for ever for the event's own call to end.
    for (const sandbox::WorkEntry& work : journal.work) {
        EXPECT_EQ(work.let_go_inside_events, 0) << "given back, or unadvised, while an event waited for the add-in";
    }
    // RemoveDirectoryW refuses a folder that is not empty, so its success shows that the run left
    // nothing there.
    EXPECT_TRUE(RemoveDirectoryW(macro_folder.c_str())) << "a temporary file is left";
    EXPECT_EQ(startup_entry.Get(), kStartupProgram);
    return result;
}

void RunFixture::ExpectDone() {
    EXPECT_EQ(Run(), S_OK);
    EXPECT_EQ(LastStatus().state, TaskDone);
    EXPECT_EQ(LastStatus().text, std::nullopt);
    EXPECT_FALSE(cancel_flag);
}

// Unlike ExpectDone, this does not start a run: call Run first.
void RunFixture::ExpectFailed(HRESULT code, const std::optional<std::wstring>& text) const {
    EXPECT_EQ(LastStatus().state, TaskFailed);
    EXPECT_EQ(LastStatus().code, code);
    EXPECT_EQ(LastStatus().text, text);
}

RunFixture::Texts RunFixture::CheckedIn() const {
    Texts paths;
    for (const auto& [id, file] : vault.Files()) {
        // Only the ending counts: a.kvpprt is dropped, a.kvpprt.pdf stays.
        if (!file.checked_out && !file.path.ends_with(L".kvpprt")) paths.push_back(file.path);
    }
    std::ranges::sort(paths);
    return paths;
}
