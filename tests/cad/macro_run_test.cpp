#include "common/api/vault_client.h"
#include "platform/base/file.h"
#include "tests/cad/driver_fixture.h"
#include "tests/support/scoped_registry.h"

namespace {

using MacroRun = DriverFixture;

TEST_F(MacroRun, ReachesTheApplicationWholeAndIsCopiedForInspection) {
    const ScopedRegistryValue copy_path(HKEY_CURRENT_USER, kVaultClientKey + std::wstring(L"\\KVTaskAddIn"),
                                        L"ScriptCopyPath", base::RegistryValue::Text(temp / L"copy.kvb"));
    const std::string expected = "' \xE9?\nSub main()\nEnd Sub\n";
    for (const int revision : {28, 16}) {
        Begin({.major_revision = revision});
        ASSERT_EQ(driver.Start(), S_OK);
        EXPECT_EQ(RunMacro(L"' \u00E9\u56FE\n" + std::wstring(kIdleMacro)), S_OK);
        EXPECT_EQ(Journal().macros, std::vector{expected});
        EXPECT_EQ(CallsOf(L"ExecuteMacroFileEx"), revision == 28 ? 1 : 0);
        EXPECT_EQ(base::ReadBytes(temp / L"copy.kvb"), expected);
    }
}

TEST_F(MacroRun, SucceedsAtTheThirdTry) {
    Begin({.faults = {{L"macro", 1, Crash}, {L"macro", 2, Fail}}});
    ASSERT_EQ(driver.Start(), S_OK);
    EXPECT_EQ(RunMacro(), S_OK);
    EXPECT_EQ(Journal().starts.size(), 3u);
    EXPECT_EQ(CallsOf(L"ExitApp"), 0);
    EXPECT_EQ(driver.GetLastErrorText(), L"");
}

TEST_F(MacroRun, IsNeverASuccessWhenItDidNotRun) {
    const struct {
        std::vector<sandbox::ApplicationFault> faults;
        HRESULT result;
        size_t runs;
        const wchar_t* reason;
    } cases[] = {
        {{{L"macro", 0, Fail, E_ABORT}}, E_ABORT, 3, L""},
        {{{L"macro", 0, Decline, S_OK, 28}}, E_FAIL, 1, L" Reason: File open failed."},
        {{{L"macro", 0, Decline, S_OK, 3}}, E_FAIL, 1, L""},
        {{{L"macro", 1, Crash}, {L"GetRevisionNumber", 2, Fail, E_ABORT}}, E_ABORT, 1, L""},
        {{{L"macro", 0, Scheduler}}, E_FAIL, 4, L""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        Begin({.faults = row.faults});
        ASSERT_EQ(driver.Start(), S_OK);
        EXPECT_EQ(RunMacro(), row.result);
        EXPECT_EQ(Journal().macros.size(), row.runs);
        EXPECT_EQ(driver.GetLastErrorText(), L"Failed to run KORVANE macro." + std::wstring(row.reason));
    }
}

TEST_F(MacroRun, ASchedulerDialogBringsRegressionModeForGood) {
    Begin({.faults = {{L"macro", 1, Scheduler}}});
    ASSERT_EQ(driver.Start(), S_OK);
    EXPECT_EQ(RunMacro(), S_OK);
    EXPECT_EQ(RunMacro(), S_OK);
    EXPECT_EQ(driver.Restart(S_OK), S_OK);

    std::wstring switches;
    for (const auto& start : Journal().starts) switches += start.command_line.back();
    EXPECT_EQ(switches, L"BRR");
}

TEST_F(MacroRun, ARecycleThatCannotStartIsThrown) {
    Begin({.faults = {{L"macro", 1, Grow}, {L"start", 2, Crash}}});
    ASSERT_EQ(driver.Start(), S_OK);
    driver.RecycleIfNeeded();
    ASSERT_EQ(RunMacro(), S_OK);
    EXPECT_EQ(com::Attempt([&] { driver.RecycleIfNeeded(); }), E_FAIL);

    driver.RecycleIfNeeded();
    EXPECT_EQ(RunMacro(), S_OK);
}

}  // namespace
