#pragma once

#include <functional>
#include <string>

#include "sandbox/host/host.h"
#include "sandbox/host/printers.h"
#include "sandbox/host/scenario.h"
#include "sandbox/vault/notice_server.h"

namespace sandbox {

class Play;

struct PlayOptions {
    bool attended = false;
    bool with_setup = true;
    bool with_launch = true;
    bool with_details = true;
    std::function<com::Ptr<IArxAddIn5>()> create_add_in = CreateAddIn;
    // Called last thing before the run command, when the scenario's faults are in place.
    std::function<void(Play&)> before_run;
    // Where a fault ends the host: the spelling of the vault's root that the host is given, from the root's own, and
    // what is called when it has ended, before the task runs once more.
    std::function<std::wstring(const std::wstring&)> first_host_root;
    std::function<void(Play&)> before_second_run;
};

// The run of a host that a fault ended, or that ended before the fault's call came.
struct FirstRun {
    ArxTaskState state = TaskRunning;
    std::optional<std::wstring> text;
    bool ended_host = false;
};

// What the commands answered.
struct Outcome {
    HRESULT result = S_OK;  // Of the last command that was sent, the details apart.
    std::wstring stopped;   // Why it did not come to a run, if it did not.
    HRESULT details_result = S_OK;
    std::vector<std::wstring> messages;
    int running = 0;
    int vault_calls = 0;
    int leaked_objects = 0;
    double launch_seconds = 0;
    double run_seconds = 0;
    double details_seconds = 0;
    std::optional<FirstRun> first;  // When a fault ends a host.
};

// A scenario's stage, which stays as the task left it.
class Play {
public:
    // Builds the vault in `root`. The application keeps its journal in `journal_folder`.
    Play(Scenario scenario, const std::wstring& root, const std::wstring& journal_folder);

    // Takes the task through set-up, launch, run and details.
    void Perform(const PlayOptions& options = {});

    Vault vault;  // Its record of calls starts anew with the run.
    TaskSetup setup{vault};
    TaskInstance instance{vault};
    ApplicationControl application;
    NoticeServer notices;
    Outcome outcome;

private:
    void FillVault();
    bool SetUp(Host& host);
    bool Launch(Host& host, CommandItemArray& items);
    bool GoesOn(const Reply& reply, const wchar_t* step);
    void Run(Host& host, CommandItemArray& items, const PlayOptions& options);
    void ShowDetails(Host& host);
    void BeforeStateRead();
    // True when the host ended, and the task is to run once more.
    bool RunInHostOfItsOwn(const PlayOptions& options);

    Scenario scenario_;
    Printers printers_;
    int state_reads_ = 0;
};

// The run of a host that a fault ends, in a process of its own: `saved` holds the scenario, the vault and the task
// instance, and is given back with what the run left of them. The process ends at the fault's call.
int RunOnce(const std::wstring& saved);

}  // namespace sandbox
