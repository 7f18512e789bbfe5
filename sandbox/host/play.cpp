/*
 * Stages a scenario: fills a vault, takes one task through set-up, launch, run and details, and
 * leaves the results in `outcome`. The constructor does the filling; Perform then sends the
 * commands and stops at the first that is not accepted. For a fault that ends the host, the run
 * goes to a second process first: RunInHostOfItsOwn writes scenario, vault and variables to a
 * file, RunOnce reads it there, runs the task and writes the file anew, and the first process
 * takes vault and task back from it. Both must agree on the file's keys and the exit code.
 */
#include "sandbox/host/play.h"

#include <chrono>

#include "platform/base/file.h"
#include "platform/base/path.h"
#include "platform/base/scope_exit.h"
#include "sandbox/host/installation.h"
#include "sandbox/vault/saved_value.h"

namespace sandbox {
namespace {

constexpr UINT kTemplateCodePage = 1252;

std::wstring LoadTemplate(int id) {
    const base::Library add_in(LoadLibraryExW(AddInPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    com::CheckWin32(static_cast<bool>(add_in));
    return base::Widen(base::ResourceBytes(add_in.Get(), L"Script", id), kTemplateCodePage);
}

using nlohmann::json;

constexpr UINT kEndedHostExitCode = 86;
constexpr wchar_t kOwnHostSwitch[] = L"--run-once";

json SavedValues(const Values& values) {
    json saved = json::object();
    for (const auto& [name, value] : values) saved[base::Narrow(name, CP_UTF8)] = SavedValue(value);
    return saved;
}

Values RestoredValues(const json& saved) {
    Values values;
    for (const auto& [name, value] : saved.items()) values.emplace(base::Widen(name, CP_UTF8), RestoredValue(value));
    return values;
}

json SavedBytes(const std::string& bytes) {
    return json::binary_t(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

std::string RestoredBytes(const json& saved) {
    const auto& bytes = saved.get_binary();
    return {bytes.begin(), bytes.end()};
}

void WriteSaved(const std::wstring& path, const json& saved) {
    const std::vector<uint8_t> bytes = json::to_cbor(saved);
    com::CheckWin32(base::WriteBytes(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}));
}

json ReadSaved(const std::wstring& path) {
    const std::optional<std::string> bytes = base::ReadBytes(path);
    if (!bytes) com::Throw(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    return json::from_cbor(*bytes);
}

// What the host left of the task instance, and whether it ended at the fault.
void SaveRunOnce(const std::wstring& path, json saved, const Vault& vault, const TaskInstance& instance, HRESULT result,
                 bool ended_host) {
    json statuses = json::array();
    for (const Status& status : instance.statuses) {
        statuses.push_back(
            {{"state", status.state}, {"code", status.code}, {"text", status.text ? json(*status.text) : json()}});
    }
    saved["vault"] = SavedBytes(vault.Saved());
    saved["variables"] = SavedValues(instance.variables);
    saved["state"] = instance.state;
    saved["statuses"] = statuses;
    saved["result"] = result;
    saved["vaultCalls"] = vault.calls.Count(kAnyVaultOperation);
    saved["endedHost"] = ended_host;
    WriteSaved(path, saved);
}

DWORD RunProcess(std::wstring command_line) {
    STARTUPINFOW startup{.cb = sizeof startup};
    PROCESS_INFORMATION created{};
    // CreateProcessW may write into the command line, hence the string of its own that this
    // function takes by value.
    com::CheckWin32(
        CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &created));
    const base::Handle thread(created.hThread);
    const base::Handle process(created.hProcess);
    WaitForSingleObject(process.Get(), INFINITE);
    DWORD exit_code = 0;
    com::CheckWin32(GetExitCodeProcess(process.Get(), &exit_code));
    return exit_code;
}

// Writes the time from its making to its end into `seconds`, also when the scope is left by an
// exception. The number must outlive it.
class Stopwatch {
public:
    explicit Stopwatch(double& seconds) : seconds_(seconds) {}
    ~Stopwatch() { seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

private:
    double& seconds_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace

// Members are made in the order in which the class declares them: `application` and `notices` read
// `scenario` before it is moved from, while `printers_` comes after and must read `scenario_`.
// Putting `scenario_` higher in the class would break this.
Play::Play(Scenario scenario, const std::wstring& root, const std::wstring& journal_folder)
    : vault(root),
      application(journal_folder, scenario.application),
      notices(scenario.listener),
      scenario_(std::move(scenario)),
      printers_(scenario_.printers) {
    FillVault();
    static_cast<TaskData&>(setup) = scenario_.task;
    // emplace keeps a `__script` that the scenario's task variables already hold.
    setup.variables.emplace(L"__script", scenario_.script ? *scenario_.script : LoadTemplate(scenario_.template_id));
}

void Play::FillVault() {
    for (const std::wstring& name : scenario_.variables) vault.DefineVariable(name);
    for (const std::wstring& folder : scenario_.folders) vault.MakeFolder(folder);
    for (auto& [state, document, checked_out] : scenario_.files) {
        if (document) {
            for (const Reference& each : state.references) document->components.push_back(vault.LocalPath(each.path));
            state.content = DocumentBytes(*document);
        }
        const File& file = vault.Put(state);
        if (checked_out) vault.CheckOut(file.id);
    }
    for (const auto& [right, path] : scenario_.denials) vault.Deny(right, path);
}

void Play::Perform(const PlayOptions& options) {
    {
        // The inner block ends the host and the items before the vault's live objects are counted,
        // since objects that they still hold would count as leaked.
        Host host(vault, options.create_add_in());
        host.attended = options.attended;
        CommandItemArray items = CommandItems(vault, scenario_.selection);

        const bool is_set_up = !options.with_setup || SetUp(host);
        // The instance takes over what the set-up made of the task, and only then loses the
        // removed variables, so set-up can still see or write them.
        static_cast<TaskData&>(instance) = setup;
        for (const std::wstring& name : scenario_.removed_variables) instance.variables.erase(name);

        if (is_set_up && (!options.with_launch || Launch(host, items))) {
            Run(host, items, options);
            if (options.with_details) ShowDetails(host);
        }
        outcome.messages = host.messages;
    }
    outcome.leaked_objects = vault.LiveObjects();
}

bool Play::SetUp(Host& host) {
    return GoesOn(host.Conclude(host.OpenSetup(setup)), L"set-up");
}

bool Play::Launch(Host& host, CommandItemArray& items) {
    const Stopwatch stopwatch(outcome.launch_seconds);
    return GoesOn(host.Conclude(host.OpenLaunch(instance, items)), L"launch");
}

// A reply that is not accepted ends the play. A failure code gives TaskFailed; anything else
// counts as cancelled, and its text, if any, is the page that held the task up: "Files" at launch
// gives `The launch stopped at the page "Files".`
bool Play::GoesOn(const Reply& reply, const wchar_t* step) {
    outcome.result = reply.result;
    if (reply.Accepted()) return true;
    instance.state = FAILED(reply.result) ? TaskFailed : TaskCancelled;
    outcome.stopped = FAILED(reply.result) ? base::Format(L"The %s failed.", step)
                      : reply.text.empty() ? base::Format(L"The %s was cancelled.", step)
                                           : base::Format(L"The %s stopped at the page \"%s\".", step, reply.text);
    return false;
}

void Play::Run(Host& host, CommandItemArray& items, const PlayOptions& options) {
    vault.calls.Clear();
    const bool ends_host = scenario_.EndsHost();
    // Those faults are the first host's.
    if (!ends_host) {
        for (const Fault& fault : scenario_.faults) vault.calls.Fail(fault);
    }
    vault.calls.observer = [this](const Call& call) {
        if (call.Is("IArxTaskInstance::GetState")) BeforeStateRead();
    };
    if (options.before_run) options.before_run(*this);
    // Without such a fault the task runs here. With one it runs here only after the other host has
    // been ended by the fault; if that host got to its end, its outcome stands.
    if (!ends_host || RunInHostOfItsOwn(options)) {
        if (ends_host && options.before_second_run) options.before_second_run(*this);
        const Stopwatch stopwatch(outcome.run_seconds);
        outcome.result = host.Run(instance, items).result;
        outcome.vault_calls = vault.calls.Count(kAnyVaultOperation);
    }
    outcome.running = application.Running();
    vault.calls.observer = nullptr;
    // The details that may follow are to meet neither the faults nor the observer.
    vault.calls.ClearFaults();
}

// The vault as a database keeps it goes to a host of its own, which runs the task until the fault ends it, and comes
// back with what that host left. Its application, which outlives it, is ended.
bool Play::RunInHostOfItsOwn(const PlayOptions& options) {
    const std::wstring path = base::Format(L"%srun-once%u-%p.saved", base::TempFolder(), GetCurrentProcessId(), this);
    const base::ScopeExit remove_saved([&] { base::RemoveFile(path); });
    // The variables go along beside the scenario since set-up and launch may have changed them,
    // which parsing the scenario again would not show.
    WriteSaved(path, {{"scenario", scenario_.text},
                      {"root", options.first_host_root ? options.first_host_root(vault.Root()) : vault.Root()},
                      {"vault", SavedBytes(vault.Saved())},
                      {"variables", SavedValues(instance.variables)}});
    const std::wstring host = base::JoinPath(BinFolder(), L"TaskHost.exe");
    const DWORD exit_code = RunProcess(base::Format(L"\"%s\" %s \"%s\"", host, kOwnHostSwitch, path));
    application.EndRunning();

    const json saved = ReadSaved(path);
    vault.Restore(RestoredBytes(saved.at("vault")));
    instance.variables = RestoredValues(saved.at("variables"));
    // The first read of a key that only SaveRunOnce writes: after a host that ended without
    // saving, at() throws here.
    for (const json& status : saved.at("statuses")) {
        instance.statuses.push_back({.state = status.at("state"),
                                     .code = status.at("code"),
                                     .text = status.at("text").is_null()
                                                 ? std::nullopt
                                                 : std::optional(status.at("text").get<std::wstring>())});
    }
    instance.state = saved.at("state");
    // Both must hold: the exit code says how the process ended, and the file that the state was
    // saved at the fault.
    const bool ended_host = exit_code == kEndedHostExitCode && saved.at("endedHost");
    outcome.first = FirstRun{.state = instance.state,
                             .text = instance.statuses.empty() ? std::nullopt : instance.statuses.back().text,
                             .ended_host = ended_host};
    outcome.result = saved.at("result");
    outcome.vault_calls = saved.at("vaultCalls");
    if (!ended_host) return false;

    // A vault starts a task again that its host left running.
    instance.state = TaskRunning;
    return true;
}

// Runs in the second process. It sets no observer, so the scenario's interruptions touch only a
// run in the first process.
int RunOnce(const std::wstring& saved_path) {
    json saved = ReadSaved(saved_path);
    const Scenario scenario = ParseScenario(saved.at("scenario").get<std::string>());
    Vault vault(saved.at("root").get<std::wstring>());
    vault.Restore(RestoredBytes(saved.at("vault")));
    TaskInstance instance{vault};
    static_cast<TaskData&>(instance) = scenario.task;
    instance.variables = RestoredValues(saved.at("variables"));
    CommandItemArray items = CommandItems(vault, scenario.selection);
    HRESULT result = S_OK;
    {
        Host host(vault);
        for (const Fault& fault : scenario.faults) vault.calls.Fail(fault);
        vault.calls.end_host = [&] {
            // The save comes first, as nothing runs after TerminateProcess, no destructor either.
            // `result` is still S_OK here, since Run has not returned.
            SaveRunOnce(saved_path, saved, vault, instance, result, /*ended_host=*/true);
            TerminateProcess(GetCurrentProcess(), kEndedHostExitCode);
        };
        result = host.Run(instance, items).result;
        // Taken off before the host goes, and before the locals that the lambda refers to do.
        vault.calls.end_host = nullptr;
    }
    SaveRunOnce(saved_path, saved, vault, instance, result, /*ended_host=*/false);
    return EXIT_SUCCESS;
}

void Play::ShowDetails(Host& host) {
    const Stopwatch stopwatch(outcome.details_seconds);
    outcome.details_result = host.Conclude(host.OpenDetails(instance)).result;
}

// A run reads the state once before it lists its files, once before each file, and once after its last step.
void Play::BeforeStateRead() {
    // A suspended task is asked to resume at the next read, which returns before the count and so
    // is not numbered.
    if (instance.state == TaskSuspended) instance.state = TaskResumeRequested;
    if (instance.state != TaskRunning) return;

    // The first read gives 0, for the listing, the second 1, for the first file. An interruption
    // with file 2 thus comes at the third read, and one with file 0 at every file.
    const int file = state_reads_++;
    const bool is_over = !instance.progress.empty() && instance.progress.back().step >= instance.progress.back().steps;
    if (file == 0 || is_over) return;
    for (const Interruption& interruption : scenario_.interruptions) {
        const bool is_due = interruption.file == 0 || interruption.file == file;
        // A cancel stands against a suspend that comes later in the list.
        if (is_due && instance.state != TaskCancelled) instance.state = interruption.state;
    }
}

}  // namespace sandbox
