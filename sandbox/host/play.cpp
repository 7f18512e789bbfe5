#include "sandbox/host/play.h"

#include <chrono>

#include "platform/base/file.h"
#include "platform/base/path.h"
#include "sandbox/host/installation.h"

namespace sandbox {
namespace {

constexpr UINT kTemplateCodePage = 1252;

std::wstring LoadTemplate(int id) {
    const base::Library add_in(LoadLibraryExW(AddInPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    com::CheckWin32(static_cast<bool>(add_in));
    return base::Widen(base::ResourceBytes(add_in.Get(), L"Script", id), kTemplateCodePage);
}

class Stopwatch {
public:
    explicit Stopwatch(double& seconds) : seconds_(seconds) {}
    ~Stopwatch() { seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

private:
    double& seconds_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace

Play::Play(Scenario scenario, const std::wstring& root, const std::wstring& journal_folder)
    : vault(root),
      application(journal_folder, scenario.application),
      notices(scenario.listener),
      scenario_(std::move(scenario)),
      printers_(scenario_.printers) {
    FillVault();
    static_cast<TaskData&>(setup) = scenario_.task;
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
        Host host(vault, options.create_add_in());
        host.attended = options.attended;
        CommandItemArray items = CommandItems(vault, scenario_.selection);

        const bool is_set_up = !options.with_setup || SetUp(host);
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
    for (const Fault& fault : scenario_.faults) vault.calls.Fail(fault);
    vault.calls.observer = [this](const Call& call) {
        if (call.Is("IArxTaskInstance::GetState")) BeforeStateRead();
    };
    if (options.before_run) options.before_run(*this);
    {
        const Stopwatch stopwatch(outcome.run_seconds);
        outcome.result = host.Run(instance, items).result;
    }
    outcome.running = application.Running();
    outcome.vault_calls = vault.calls.Count(kAnyVaultOperation);
    vault.calls.observer = nullptr;
    vault.calls.ClearFaults();
}

void Play::ShowDetails(Host& host) {
    const Stopwatch stopwatch(outcome.details_seconds);
    outcome.details_result = host.Conclude(host.OpenDetails(instance)).result;
}

// A run reads the state once before it lists its files, once before each file, and once after its last step.
void Play::BeforeStateRead() {
    if (instance.state == TaskSuspended) instance.state = TaskResumeRequested;
    if (instance.state != TaskRunning) return;

    const int file = state_reads_++;
    const bool is_over = !instance.progress.empty() && instance.progress.back().step >= instance.progress.back().steps;
    if (file == 0 || is_over) return;
    for (const Interruption& interruption : scenario_.interruptions) {
        const bool is_due = interruption.file == 0 || interruption.file == file;
        if (is_due && instance.state != TaskCancelled) instance.state = interruption.state;
    }
}

}  // namespace sandbox
