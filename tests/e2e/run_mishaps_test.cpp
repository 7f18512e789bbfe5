// Runs whose application misbehaves or wears out.
#include <gmock/gmock.h>

#include "common/error_text.h"
#include "platform/base/text.h"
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

// Within the time that it has to exit, as one that does not exit is.
TEST_F(RunMishaps, AnApplicationThatStopsAnsweringAsItIsClosedIsEnded) {
    ticks.close = 100;
    ExpectSurvived({L"close", 0, Hang}, 1);
}

// Not after the last file, which would start an application only to close it.
TEST_F(RunMishaps, AnApplicationThatGrewIsRecycledBeforeTheNextFile) {
    for (const auto& [macro, starts] : {std::pair{2, 2u}, {3, 1u}}) {
        SCOPED_TRACE(macro);
        ExpectSurvived({L"macro", macro, Grow}, starts);
    }
}

// Nor before files that are all left out, as the vault gave no copy of them; but before one that comes after them.
TEST_F(RunMishaps, AnApplicationThatGrewIsNotRecycledForFilesLeftOut) {
    behaviour.faults = {{L"macro", 2, Grow}};
    vault.Deny(sandbox::Right::kRead, L"c.kvpprt");
    for (const auto& [last, starts] : {std::pair{L"c.kvpprt", 1u}, {L"d.kvpprt", 2u}}) {
        SCOPED_TRACE(last);
        if (selection.back().path != last) {
            vault.Put({.path = last, .version = 2, .configurations = {L"@", L"Default"}});
            selection.push_back({last});
        }
        Run();
        EXPECT_EQ(LastStatus().state, TaskFailed);
        EXPECT_EQ(journal.starts.size(), starts);
    }
}

TEST_F(RunMishaps, AnApplicationIsRecycledAfterAHundredOperations) {
    // Each save counts, and so does the check between two files: 32 saves a file make 98, 33 make 101 only with the
    // last file, and 50 make 101 before the third.
    for (const auto& [saves, starts] : {std::pair{32, 1u}, {33, 1u}, {50, 2u}}) {
        SCOPED_TRACE(saves);
        SetMacro(L"For i = 1 To " + std::to_wstring(saves) + L'\n' + kSavePdf + L"\nNext");
        ExpectDone();
        EXPECT_EQ(journal.starts.size(), starts);
    }
}

TEST_F(RunMishaps, AMacroThatKeepsCrashingEndsTheRunAndKeepsWhatWasDone) {
    behaviour.faults = {{L"macro", 2, Crash}, {L"macro", 3, Crash}, {L"macro", 4, Crash}};
    const HRESULT result = Run();
    EXPECT_TRUE(FAILED(result));
    const std::wstring reason = L"Failed to run KORVANE macro. File: '" + Local(L"b.kvpprt") +
                                L"'. The file after it was not tried: '" + Local(L"c.kvpprt") + L"'.";
    ExpectFailed(result, reason);
    EXPECT_EQ(journal.macros.size(), 4u);
    EXPECT_EQ(CheckedIn(), (Texts{LogFile(), all_outputs[0]}));
    EXPECT_TRUE(vault.FileAt(LogFile()).content.starts_with("An error occured: " + base::Narrow(reason, CP_ACP)));
    EXPECT_TRUE(instance.Text(vars::kOutputList));
}

// A file that the vault gave no copy of is passed over: the one whose macro fails after it is the one named, and the
// status names the file left out as well.
TEST_F(RunMishaps, AFileWhoseMacroFailsAfterOneLeftOutIsNamed) {
    vault.calls.Fail({.at = "IArxReferenceListing::Run", .call = 1, .result = E_ABORT});
    vault.calls.Fail({.at = "IArxReferenceListing::Run", .call = 2, .result = E_ABORT});
    behaviour.faults = {{L"macro", 1, Decline, S_OK, 5}};
    EXPECT_EQ(Run(), E_FAIL);
    ExpectFailed(E_FAIL, L"Failed to run KORVANE macro. Reason: Out of memory. File: '" + Local(L"b.kvpprt") +
                             L"'. The file after it was not tried: '" + Local(L"c.kvpprt") + L"'. " +
                             ErrorText(E_ABORT) + L" File left out: '" + Local(L"a.kvpprt") + L"'.");
    EXPECT_EQ(journal.macros.size(), 1u);
}

// The run stops at a file whose macro fails: the status and the log name it, and the files after it up to ten.
TEST_F(RunMishaps, AFileWhoseMacroFailsIsNamedWithTheFilesNotTried) {
    UseBuiltDll();
    for (int i = 0; i < 10; ++i) {
        const std::wstring path = base::Format(L"m%d.kvpprt", i);
        vault.Put({.path = path});
        selection.push_back({path});
    }
    const auto quoted = [&](size_t first, size_t end) {
        std::vector<std::wstring> paths;
        for (size_t i = first; i < end; ++i) paths.push_back(L'\'' + Local(selection[i].path) + L'\'');
        return base::Join(paths, L", ");
    };
    const struct {
        size_t failing;  // Of the thirteen files.
        std::wstring untried;
    } cases[] = {
        {0, L" The 12 files after it were not tried, among them the next 10: " + quoted(1, 11) + L"."},
        {2, L" The 10 files after it were not tried: " + quoted(3, 13) + L"."},
        {11, L" The file after it was not tried: " + quoted(12, 13) + L"."},
        {12, L""},
    };
    for (const auto& [failing, untried] : cases) {
        SCOPED_TRACE(failing);
        behaviour.faults = {{L"macro", static_cast<int>(failing) + 1, Decline, S_OK, 5}};
        EXPECT_EQ(Run(), E_FAIL);
        const std::wstring reason = L"Failed to run KORVANE macro. Reason: Out of memory. File: '" +
                                    Local(selection[failing].path) + L"'." + untried;
        ExpectFailed(E_FAIL, reason);
        EXPECT_EQ(journal.macros.size(), failing + 1);
        EXPECT_THAT(vault.FileAt(LogFile()).content,
                    testing::EndsWith("An error occured: " + base::Narrow(reason, CP_ACP) +
                                      "\r\n\tE_FAIL\r\n\tAn unspecified error occurred.\r\n"));
    }
}

// A macro that can't run says why, as the application tells it: the error, the line and what stands there.
TEST_F(RunMishaps, AMacroThatCannotRunSaysWhy) {
    UseBuiltDll();
    const struct {
        const wchar_t* script;
        const wchar_t* reason;
        const wchar_t* blamed;  // The statement, whose line is that of the macro as the application has it.
        const wchar_t* error;
    } cases[] = {
        {L"Sub main()\r\n    total = (1 +\r\nEnd Sub\r\n", L"Call failed.", L"total = (1 +",
         L"Compile error on line %d, '%s': Expected an expression."},
        {L"Sub main()\n  Dim n As Long\n\n  n = 1 / 0\nEnd Sub\n", L"Unhandled exception.", L"n = 1 / 0",
         L"Run-time error 11 on line %d, '%s': Division by zero."},
        {L"Sub start()\nEnd Sub\n", L"Invalid procedure name.", nullptr,
         L"No procedure without arguments is named main."},
    };
    for (const auto& [script, reason, blamed, error] : cases) {
        SCOPED_TRACE(testing::Message() << base::Narrow(script, CP_UTF8));
        instance.variables[vars::kScript] = script;
        EXPECT_EQ(Run(), E_FAIL);
        std::wstring account = error;
        if (blamed) {
            const std::string& macro = journal.macros.at(0);
            const size_t at = macro.find(base::Narrow(blamed, CP_ACP));
            ASSERT_NE(at, macro.npos) << macro;
            const auto line = std::count(macro.begin(), macro.begin() + static_cast<ptrdiff_t>(at), '\n') + 1;
            account = base::Format(error, static_cast<int>(line), std::wstring(blamed));
        }
        const std::wstring text = L"Failed to run KORVANE macro. Reason: " + std::wstring(reason) + L' ' + account +
                                  L" File: '" + Local(L"a.kvpprt") + L"'.";
        EXPECT_THAT(LastStatus().text.value_or(L""), testing::StartsWith(text));
        EXPECT_THAT(vault.FileAt(LogFile()).content, testing::HasSubstr(base::Narrow(text, CP_ACP)));
    }
}

// A setting that the vault fails to give is named, wherever the run reads it.
TEST_F(RunMishaps, ASettingThatCannotBeReadIsNamed) {
    UseBuiltDll();
    SetMacro(L"' [Extra]\n" + std::wstring(kSavePdf));
    for (const wchar_t* setting : {vars::kReplaceOutput, vars::kScript, vars::kKorvaneVersion, vars::kErrorLogPath,
                                   vars::kSourceRefs, vars::kOutputPath, vars::kSheetMetalExportAs, L"Extra"}) {
        SCOPED_TRACE(testing::Message() << setting);
        vault.calls.Fail({.at = "IArxTaskInstance::ReadValue", .result = E_ABORT, .subject = setting});
        EXPECT_EQ(Run(), E_ABORT);
        ExpectFailed(E_ABORT, base::Format(L"The task setting '%s' could not be read: %s", std::wstring(setting),
                                           ErrorText(E_ABORT)));
        vault.calls.ClearFaults();
    }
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
    ExpectFailed(E_FAIL, L"Failed to run KORVANE macro. Reason: Out of memory. File: '" + Local(L"b.kvpprt") +
                             L"'. The file after it was not tried: '" + Local(L"c.kvpprt") + L"'.");

    vault.calls.Fail({.at = "IArxReferenceListing::Run", .result = E_ABORT});
    EXPECT_EQ(Run(), E_ABORT);
    std::vector<std::wstring> left_out;
    for (const wchar_t* file : {L"a.kvpprt", L"b.kvpprt", L"c.kvpprt"})
        left_out.push_back(ErrorText(E_ABORT) + L" File left out: '" + Local(file) + L"'.");
    ExpectFailed(E_ABORT, base::Join(left_out, L" "));

    vault.calls.Fail({.at = "IArxTaskInstance::ReadValue", .result = E_ABORT, .subject = vars::kReplaceOutput});
    EXPECT_EQ(Run(), E_ABORT);
    EXPECT_TRUE(LastStatus().files.empty());
}

}  // namespace
