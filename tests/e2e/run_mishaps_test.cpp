// Runs whose application misbehaves or wears out.
#include "common/error_text.h"
#include "tests/e2e/run_fixture.h"

namespace {

class RunMishaps : public RunFixture {
protected:
    void ExpectSurvived(const sandbox::ApplicationFault& fault, size_t starts) {
        behaviour.faults = {fault};
        ExpectDone();
        EXPECT_EQ(CheckedIn(), all_outputs);
        EXPECT_EQ(journal.starts.size(), starts);
    }
};

TEST_F(RunMishaps, ACrashInTheMiddleOfASaveIsSurvived) {
    UseBuiltDll();
    ExpectSurvived({L"save", 2, Crash}, 2);
}

TEST_F(RunMishaps, AHangIsSurvived) {
    ticks.macro = 2;
    ExpectSurvived({L"macro", 2, Hang}, 2);
}

TEST_F(RunMishaps, ABlockingDialogIsAnswered) {
    UseBuiltDll();
    ExpectSurvived({L"macro", 2, Dialog}, 1);
}

TEST_F(RunMishaps, AFailedStartIsTriedOnceMore) {
    ExpectSurvived({L"SetVisible", 1, Fail}, 2);
}

TEST_F(RunMishaps, AnApplicationThatGrewIsRecycled) {
    ExpectSurvived({L"macro", 2, Grow}, 2);
}

TEST_F(RunMishaps, AnApplicationIsRecycledAfterAHundredOperations) {
    // Each save counts, and so does the check between two files: 32 saves a file make 98, and 33 make 101.
    for (const auto& [saves, starts] : {std::pair{32, 1u}, {33, 2u}}) {
        SetMacro(L"For i = 1 To " + std::to_wstring(saves) + L'\n' + kSavePdf + L"\nNext");
        ExpectDone();
        EXPECT_EQ(journal.starts.size(), starts);
    }
}

TEST_F(RunMishaps, AMacroThatKeepsCrashingEndsTheRunAndKeepsWhatWasDone) {
    behaviour.faults = {{L"macro", 2, Crash}, {L"macro", 3, Crash}, {L"macro", 4, Crash}};
    const HRESULT result = Run();
    EXPECT_TRUE(FAILED(result));
    ExpectFailed(result, L"Failed to run KORVANE macro.");
    EXPECT_EQ(journal.macros.size(), 4u);
    EXPECT_EQ(CheckedIn(), (Texts{LogFile(), all_outputs[0]}));
    EXPECT_TRUE(vault.FileAt(LogFile()).content.starts_with("An error occured: Failed to run KORVANE macro."));
    EXPECT_TRUE(instance.Text(vars::kOutputList));
}

TEST_F(RunMishaps, AnApplicationThatNeverStartsWellIsEndedAndTheLogCheckedIn) {
    vault.Put({.path = LogFile()});
    behaviour.faults = {{L"GetRevisionNumber", 0, Fail, E_ABORT}};
    EXPECT_EQ(Run(), E_ABORT);
    ExpectFailed(E_ABORT, L"Failed to get KORVANE revision number.");
    EXPECT_EQ(journal.starts.size(), 2u);
    EXPECT_EQ(CheckedIn(), Texts{LogFile()});
}

TEST_F(RunMishaps, NothingOfAFailedRunShowsInTheNext) {
    behaviour.faults = {{L"macro", 2, Decline, S_OK, 5}};
    EXPECT_EQ(Run(), E_FAIL);
    ExpectFailed(E_FAIL, L"Failed to run KORVANE macro. Reason: Out of memory.");

    vault.calls.Fail({.at = "IArxReferenceListing::Run", .result = E_ABORT});
    EXPECT_EQ(Run(), E_ABORT);
    ExpectFailed(E_ABORT, ErrorText(E_ABORT));

    vault.calls.Fail({.at = "IArxTaskInstance::ReadValue", .result = E_ABORT, .subject = vars::kReplaceOutput});
    EXPECT_EQ(Run(), E_ABORT);
    EXPECT_TRUE(LastStatus().files.empty());
}

}  // namespace
