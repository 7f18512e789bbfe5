// The run command against the sandbox's vault and the real second process.
#pragma once

#include <optional>

#include "cad/ticks.h"
#include "common/task_var_names.h"
#include "sandbox/korvapp/control.h"
#include "tests/support/scoped_registry.h"
#include "tests/support/small_macros.h"
#include "tests/support/vault_fixture.h"

// A Convert task with an error log, whose macro saves each of three parts as PATH.pdf.
class RunFixture : public VaultFixture {
protected:
    using Texts = std::vector<std::wstring>;
    using enum sandbox::Mishap;

    static constexpr wchar_t kSavePdf[] = LR"(Save "<Filepath>.pdf")";

    RunFixture();

    // Has the runs go through the registered DLL, with its real ticks.
    void UseBuiltDll();
    void SetMacro(const std::wstring& statements);

    // Sends the command, and checks that it leaves no process, no macro file and no start-up entry changed, and that
    // nothing was given back to the application while it waited inside an event.
    HRESULT Run();

    const sandbox::Status& LastStatus() const { return instance.statuses.at(instance.statuses.size() - 1); }
    void ExpectDone();
    void ExpectFailed(HRESULT code, const std::optional<std::wstring>& text) const;

    // The paths of the vault's files that are checked in, apart from the three parts.
    Texts CheckedIn() const;
    std::wstring LogFile() const { return L"Logs\\" + instance.id + L".log"; }

    const Texts all_outputs{L"a.kvpprt.pdf", L"b.kvpprt.pdf", L"c.kvpprt.pdf"};
    const ScopedRegistryValue startup_entry;
    DriverTicks ticks{.start = 250, .macro = 20};  // A start may take half a minute on a busy machine.
    com::Ptr<IArxAddIn5> add_in;                   // Made by the first run.
    std::vector<sandbox::Selected> selection;
    sandbox::ApplicationBehaviour behaviour;

    // Of the last run.
    sandbox::ApplicationJournal journal;
    bool cancel_flag = false;

private:
    int runs_ = 0;
};
