#include "platform/base/text.h"
#include "platform/com/module_lock.h"
#include "tests/cad/driver_fixture.h"
#include "tests/support/scoped_registry.h"

namespace {

using Start = DriverFixture;

TEST_F(Start, PreparesAndHidesTheApplicationAndCloseAsksItToExit) {
    Begin();
    ASSERT_EQ(driver.Start(), S_OK);
    EXPECT_EQ(driver.GetBuildString(), L"kv2020");
    EXPECT_EQ(driver.Close(S_OK), S_OK);

    EXPECT_EQ(application->Running(), 0);
    EXPECT_TRUE(Journal().starts.at(0).command_line.ends_with(L"KORVAPP.EXE\" /B"));
    EXPECT_EQ(
        Journal().calls,
        (Texts{L"GetRevisionNumber()", L"SetToggle(290, True)", L"SetToggle(291, True)", L"SetInteger(253, 0)",
               L"Advise()", L"SetStartFlag(False)", L"SetHiddenMode(True)", L"GetFrame()", L"GetWindowHandle()",
               L"SetSessionToggle(30, False)", L"SetVisible(False)", L"GetBuildStrings()", L"SetHiddenMode(False)",
               L"SetSessionToggle(30, True)", L"SetVisible(False)", L"PrepareClose(True)", L"ExitApp()"}));
}

TEST_F(Start, AFailureHasItsTextAndDoesNotHinderTheRestart) {
    constexpr wchar_t kNotHidden[] = L"Failed to set KORVANE main window as invisible.";
    const struct {
        sandbox::ApplicationFault fault;
        HRESULT result;
        const wchar_t* text;
    } cases[] = {
        {{L"start", 1, Crash}, E_FAIL, L"Failed to start KORVANE 2020."},
        {{L"GetRevisionNumber", 1, Fail, E_ABORT}, E_ABORT, L"Failed to get KORVANE revision number."},
        {{L"SetToggle", 2, Fail, E_ABORT}, E_ABORT, L""},
        {{L"Advise", 1, Fail, E_ABORT}, E_ABORT, L"Failed to attach event handlers to KORVANE."},
        {{L"GetWindowHandle", 1, Fail, E_ABORT}, E_ABORT, kNotHidden},
    };
    for (const auto& [fault, result, text] : cases) {
        SCOPED_TRACE(testing::Message() << fault.at);
        Begin({.faults = {fault}});
        EXPECT_EQ(driver.Start(), result);
        EXPECT_EQ(driver.GetLastErrorText(), text);

        EXPECT_EQ(driver.Restart(result), S_OK);
        EXPECT_EQ(driver.GetLastErrorText(), L"");
        EXPECT_EQ(application->Running(), 1);
    }
}

TEST_F(Start, AnswersDialogsOnTheWayAndOverlooksRefusedTrifles) {
    Begin({.faults = {{L"start", 0, Dialog},
                      {L"SetInteger", 0, Dialog},
                      {L"GetBuildStrings", 0, Dialog},
                      {L"SetStartFlag"},
                      {L"SetSessionToggle"}}});
    ASSERT_EQ(driver.Start(), S_OK);
    EXPECT_EQ(driver.GetBuildString(), L"kv2020");
}

TEST_F(Start, NamesTheYearThatIsNotInstalled) {
    const ScopedRegistryValue unregistered(HKEY_LOCAL_MACHINE, LR"(SOFTWARE\Classes\Korvapp.Application\CLSID)", L"",
                                           std::nullopt);
    for (const auto& [year, text] :
         {std::pair{2019, L"KORVANE 2019 is not installed."}, {0, L"KORVANE is not installed."}}) {
        Begin({}, TaskType::Convert, year);
        EXPECT_EQ(driver.Start(), CO_E_CLASSSTRING);
        EXPECT_EQ(driver.GetLastErrorText(), text);
    }
}

TEST_F(Start, FailsWhenTheProgramIsMissing) {
    const ScopedRegistryValue folder(HKEY_LOCAL_MACHINE, base::Format(kKorvappSetupKey, 2020), kKorvappFolderValue,
                                     base::RegistryValue::Text(temp.Path()));
    Begin({}, TaskType::Convert, 2020);
    EXPECT_EQ(driver.Start(), E_FAIL);
    EXPECT_EQ(driver.GetLastErrorText(), L"Failed to start KORVANE 2020.");
}

struct ImpatientStart : DriverFixture {
    ImpatientStart() : DriverFixture({.start = 10}) {}
};

TEST_F(ImpatientStart, GivesUpOnAnApplicationThatNeverRegisters) {
    Begin({.faults = {{L"start", 0, Hang}}});
    EXPECT_EQ(driver.Start(), E_FAIL);
    EXPECT_EQ(driver.GetLastErrorText(), L"Failed to start KORVANE 2020.");
}

// A wait for a whole tick would outlast the test.
struct PatientStart : DriverFixture {
    PatientStart() : DriverFixture({.start = 3'600'000, .macro = 20}) {}
};

TEST_F(PatientStart, AttachesAsSoonAsTheApplicationHasRegistered) {
    Begin();
    ASSERT_EQ(driver.Start(), S_OK);
    EXPECT_EQ(driver.GetBuildString(), L"kv2020");
}

// A wait for a whole tick would outlast the test.
struct PatientClose : DriverFixture {
    PatientClose() : DriverFixture({.start = 250, .close = 3'600'000}) {}
};

TEST_F(PatientClose, WaitsOnlyForAnApplicationThatAgreedToExit) {
    const struct {
        HRESULT reason;
        std::vector<sandbox::ApplicationFault> faults;
        int exit_calls;
    } cases[] = {{S_OK, {}, 1}, {E_FAIL, {}, 0}, {S_OK, {{L"PrepareClose"}}, 0}};
    for (const auto& [reason, faults, exit_calls] : cases) {
        Begin({.faults = faults});
        ASSERT_EQ(driver.Start(), S_OK);
        EXPECT_EQ(driver.Close(reason), S_OK);
        EXPECT_EQ(CallsOf(L"ExitApp"), exit_calls);
        EXPECT_EQ(application->Running(), 0);
    }
}

TEST_F(PatientClose, LeavesNoSinkBehindForACrashedApplicationToHold) {
    Begin({.faults = {{L"GetBuildStrings", 0, Crash}}});
    const long objects = com::ModuleLock::Count();
    ASSERT_EQ(driver.Start(), S_OK);
    EXPECT_THROW(driver.GetBuildString(), com::Exception);
    EXPECT_EQ(driver.Close(S_OK), S_OK);
    EXPECT_EQ(com::ModuleLock::Count(), objects);
}

struct WatchedClose : DriverFixture {
    WatchedClose() : DriverFixture({.start = 250, .close = 2}) {}
};

// With ticks this short the process may outlast the wait for its end, so the result says nothing.
TEST_F(WatchedClose, TerminatesAnApplicationThatHangsInARequest) {
    Begin({.faults = {{L"PrepareClose", 0, Hang}}});
    ASSERT_EQ(driver.Start(), S_OK);
    driver.Close(S_OK);
    EXPECT_EQ(CallsOf(L"PrepareClose"), 1);
    EXPECT_EQ(CallsOf(L"ExitApp"), 0);
}

struct ImpatientClose : DriverFixture {
    ImpatientClose() : DriverFixture({.start = 250, .close = 150}) {}
};

TEST_F(ImpatientClose, TerminatesAnApplicationThatDoesNotExit) {
    Begin({.faults = {{L"ExitApp", 0, Decline}}});
    ASSERT_EQ(driver.Start(), S_OK);
    EXPECT_EQ(driver.Close(S_OK), S_OK);
    EXPECT_EQ(application->Running(), 0);
}

}  // namespace
