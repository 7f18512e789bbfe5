// The driver, with a file list in the sandbox's vault and the real second process.
#pragma once

#include <algorithm>
#include <optional>

#include "cad/kv_manager.h"
#include "engine/task_file_list.h"
#include "sandbox/korvapp/control.h"
#include "tests/support/small_macros.h"
#include "tests/support/vault_fixture.h"

class DriverFixture : public VaultFixture {
protected:
    using Texts = std::vector<std::wstring>;
    using enum sandbox::Mishap;

    // A start may take half a minute on a busy machine.
    explicit DriverFixture(DriverTicks ticks = {.start = 250, .macro = 20}) : driver(ticks) {}

    ~DriverFixture() override { Finish(); }

    // Starts over with an application that behaves in this way, and has not been started yet.
    void Begin(const sandbox::ApplicationBehaviour& behaviour = {}, TaskType type = TaskType::Convert, int year = 0) {
        Finish();
        application.emplace(temp / std::to_wstring(++applications_), behaviour);
        com::Check(files.Init(&vault, type, false));
        driver.BeginTask(files, type, &instance, year);
    }

    HRESULT RunMacro(const std::wstring& text = kIdleMacro) {
        return com::Attempt([&] { driver.RunMacroText(text); });
    }

    sandbox::ApplicationJournal Journal() const { return application->Journal(); }

    auto CallsOf(std::wstring_view operation) const {
        return std::ranges::count_if(Journal().calls, [&](const auto& call) { return call.starts_with(operation); });
    }

    std::optional<sandbox::ApplicationControl> application;
    TaskFileList files;
    KVManager driver;

private:
    void Finish() {
        EXPECT_EQ(driver.Close(E_ABORT), S_OK);
        EXPECT_EQ(application ? application->Running() : 0, 0);
    }

    int applications_ = 0;
};
