#include "common/task_vars.h"

#include "tests/support/vault_fixture.h"

namespace {

using TaskVars = VaultFixture;

TEST_F(TaskVars, AreReadAndWrittenOnEitherObject) {
    for (IUnknown* const task : {setup.Identity(), instance.Identity()}) {
        com::Variant value = L"stale";
        EXPECT_FALSE(GetTaskVar(task, L"Copies", value));
        EXPECT_EQ(value.vt, VT_EMPTY);

        SetTaskVar(task, L"Copies", L"5");
        EXPECT_EQ(GetTaskInt(task, L"Copies"), 5);
        EXPECT_EQ(GetTaskBool(task, L"Copies"), true);
    }
}

TEST_F(TaskVars, FailuresAreThrown) {
    setup.variables = {{L"Copies", L"many"}};
    EXPECT_EQ(com::Attempt([&] { GetTaskInt(setup.Identity(), L"Copies"); }), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(com::Attempt([&] { GetTaskText(vault.Identity(), L"Copies"); }), E_POINTER);
    EXPECT_EQ(com::Attempt([&] { SetTaskVar(nullptr, L"Copies", 1); }), E_POINTER);

    vault.calls.Fail({.at = "IArxTaskSetup::ReadValue", .result = E_ACCESSDENIED});
    EXPECT_EQ(com::Attempt([&] { GetTaskText(setup.Identity(), L"Copies"); }), E_ACCESSDENIED);
}

}  // namespace
