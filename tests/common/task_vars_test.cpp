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

TEST_F(TaskVars, FailedReadsAreThrown) {
    EXPECT_EQ(com::Attempt([&] { GetTaskText(vault.Identity(), L"Copies"); }), E_POINTER);
    EXPECT_EQ(com::Attempt([&] { SetTaskVar(nullptr, L"Copies", 1); }), E_POINTER);

    vault.calls.Fail({.at = "IArxTaskSetup::ReadValue", .result = E_ACCESSDENIED});
    EXPECT_EQ(com::Attempt([&] { GetTaskText(setup.Identity(), L"Copies"); }), E_ACCESSDENIED);
}

// A value that a reader cannot take is named by its label, and reads as its setting's fallback, or as absent without
// one.
TEST_F(TaskVars, UnusableValuesAreNotedAndReadAlikeByEveryReader) {
    const struct {
        const wchar_t* name;
        com::Variant stored;
        std::optional<long> number;
        const wchar_t* note;
    } cases[] = {
        {L"Copies", L"many", std::nullopt, L"Copies holds \"many\", not a whole number."},
        {L"__printer_scalevalue", L"", 100, L"Scale holds \"\", not a whole number from 1 to 999."},
        {L"__printer_scalevalue", 1500, 100, L"Scale holds \"1500\", not a whole number from 1 to 999."},
        {L"__printer_prseltype", -1, 0, L"Printer holds \"-1\", not a whole number from 0 to 2."},
        {L"__printer_margintop", L"wide", 0, L"Top margin holds \"wide\", not a number from 0 to 1000."},
        {L"__printer_scalefit", L"yes", 1, L"Scale to fit holds \"yes\", not True or False."},
        {L"__printer_scalefit", L"False", 0, nullptr},
        {L"__printer_scalevalue", L"999", 999, nullptr},
    };
    for (const auto& [name, stored, number, note] : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        setup.variables = {{name, stored}};
        const RefusedSettings refused;
        EXPECT_EQ(GetTaskInt(setup.Identity(), name), number);
        int field = 42;
        EXPECT_EQ(LoadTaskVar(setup, name, field), note ? S_FALSE : S_OK);
        EXPECT_EQ(field, number.value_or(42));
        // Read twice, named once.
        EXPECT_EQ(refused.Lines(), note ? note : L"");
    }
}

}  // namespace
