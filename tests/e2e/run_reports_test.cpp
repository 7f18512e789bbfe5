// What a run tells of itself at its end: a final status whatever failed, the reason of a failure, and the log.
#include <gmock/gmock.h>

#include "common/error_text.h"
#include "platform/base/file.h"
#include "platform/base/text.h"
#include "tests/e2e/run_fixture.h"
#include "tests/e2e/template_test.h"
#include "tests/support/scenario.h"

namespace {

constexpr wchar_t kSeeLog[] = L"Task finished with errors. Please see the log-file for more details.";

class RunReports : public RunFixture {
protected:
    std::wstring LogText() const { return base::Widen(base::ReadBytes(Local(LogFile())).value_or(""), CP_ACP); }

    // Arms a fault of the vault once the run has taken its last step and reports.
    void FailWhenReporting(sandbox::Fault fault) {
        vault.calls.observer = [this, fault, armed = false](const sandbox::Call& call) mutable {
            const bool is_over =
                !instance.progress.empty() && instance.progress.back().step >= instance.progress.back().steps;
            if (armed || !call.Is("IArxTaskInstance::GetState") || !is_over) return;
            armed = true;
            vault.calls.Fail(fault);
        };
    }
};

TEST_F(RunReports, EveryRunThatReachesItsInstanceEnds) {
    UseBuiltDll();
    // The type is read before anything else; the state is read before the list, before each file, and in the report.
    vault.calls.Fail({.at = "IArxTaskInstance::ReadValue", .call = 1, .result = E_ABORT, .subject = vars::kType});
    EXPECT_EQ(Run(), E_ABORT);
    ExpectFailed(E_ABORT, L"Reading the task's type failed: " + ErrorText(E_ABORT));
    EXPECT_TRUE(journal.starts.empty());

    vault.calls.Fail({.at = "IArxTaskInstance::GetState", .call = 5, .result = E_ABORT});
    EXPECT_EQ(Run(), E_ABORT);
    ExpectFailed(E_ABORT, L"Reading the task's state failed: " + ErrorText(E_ABORT));
    EXPECT_EQ(CheckedIn(), all_outputs);
    EXPECT_EQ(LastStatus().files.size(), 6u);

    FailWhenReporting({.at = "IArxVault::FindFileByPath", .call = 2, .result = E_ABORT});
    EXPECT_EQ(Run(), E_ABORT);
    ExpectFailed(E_ABORT, L"Listing the files of the task's result failed: " + ErrorText(E_ABORT));
    EXPECT_EQ(LastStatus().files.size(), 4u) << "the output found first and the three sources";
    vault.calls.observer = nullptr;

    // The status without the files is better than none.
    vault.calls.Fail({.at = "IArxTaskInstance::SetStatus", .call = 1, .result = E_ABORT});
    EXPECT_EQ(Run(), E_ABORT);
    ASSERT_EQ(instance.statuses.size(), 1u);
    EXPECT_EQ(LastStatus().state, TaskDone);
    EXPECT_TRUE(LastStatus().files.empty());
}

// The status and the log name the step that failed.
TEST_F(RunReports, EveryFailureSaysWhyAndIsLogged) {
    vault.Put({.path = L"Parts\\d.kvpprt"});
    const struct {
        sandbox::Fault fault;
        const wchar_t* step;
        std::vector<ArxTaskState> coming_states = {};
    } cases[] = {
        // A suspend request before the second file.
        {{.at = "IArxTaskInstance::SetStatus", .subject = L"5"},
         L"Setting the task's state",
         {TaskRunning, TaskRunning, TaskSuspendRequested}},
        {{.at = "IArxTaskInstance::SetProgress", .subject = L"1"}, L"Reporting the task's progress"},
        {{.at = "IArxTaskInstance::SetProgress", .subject = L"5"}, L"Reporting the task's progress"},
        {{.at = "IArxTaskInstance::WriteValue", .subject = vars::kOutputList}, L"Writing the list of output files"},
        {{.at = "IArxTaskInstance::WriteValue", .subject = vars::kSelectionList},
         L"Writing the list of selected files"},
        // Before the selected folder, which comes first, gives its files.
        {{.at = "IArxVault::FindFolderByPath"}, L"Listing the selected files"},
    };
    selection.insert(selection.begin(), {L"Parts"});
    for (int id = 1; const auto& [fault, step, coming_states] : cases) {
        SCOPED_TRACE(testing::Message() << fault.at << ' ' << fault.subject.value_or(L""));
        instance.id = base::Format(L"{%d}", id++);
        instance.coming_states = {coming_states.begin(), coming_states.end()};
        vault.calls.Fail(fault);
        EXPECT_EQ(Run(), E_FAIL);
        const std::wstring told = std::wstring(step) + L" failed: " + ErrorText(E_FAIL);
        ExpectFailed(E_FAIL, told);
        EXPECT_TRUE(LogText().starts_with(L"An error occured: " + told)) << LogText();
        EXPECT_FALSE(vault.FileAt(LogFile()).checked_out);
        vault.calls.ClearFaults();
    }
}

TEST_F(RunReports, TheLogStaysUnderTheVaultRoot) {
    behaviour.faults = {{L"macro", 1, Decline, S_OK, 5}};
    const std::pair<const wchar_t*, std::wstring> cases[] = {
        {L"..\\..\\Logs", L"Logs"},
        {L"\\Logs\\..\\..\\..", L"Logs"},
        {L"Logs\\To: PDF?", L"Logs\\To PDF"},
        // No folder can be made under a device's name.
        {L"Logs\\PRN\\aux.log", L"Logs\\_PRN\\_aux.log"},
    };
    for (int id = 1; const auto& [setting, folder] : cases) {
        instance.variables[vars::kErrorLogPath] = setting;
        instance.id = base::Format(L"{%d}", id++);
        EXPECT_EQ(Run(), E_FAIL) << setting;
        const sandbox::File* const log = vault.FindFile(folder + L'\\' + instance.id + L".log");
        ASSERT_TRUE(log) << setting;
        EXPECT_FALSE(log->checked_out);
    }
}

TEST_F(RunReports, ALogThatCannotBeCheckedInIsNamed) {
    selection.resize(1);
    // The outputs are never added, and the log is added but not checked in.
    vault.calls.Fail({.at = "IArxBatchAdd::Commit", .call = 1, .result = E_ABORT});
    vault.calls.Fail({.at = "IArxBatchCheckIn::Run", .call = 1, .result = E_ABORT});
    EXPECT_EQ(Run(), E_ABORT);
    ExpectFailed(E_ABORT, std::wstring(kSeeLog) + L' ' + Local(LogFile()));
}

// The set-up's default folder of the logs, which is named after the task, and the macro's own lines in it.
using TaskNamedLog = ScenarioTest;
using nlohmann::json;

// The macros and the add-in write to one log, in a folder that Windows makes by the name that the log's path gives.
TEST_F(TaskNamedLog, StaysUnderTheVaultRootInAFolderOfItsName) {
    const std::pair<std::string, std::string> cases[] = {
        {R"(..\..\To: PDF?)", R"(Logs\To PDF)"}, {"PRN", R"(Logs\_PRN)"},       {"To PDF ", R"(Logs\To PDF)"},
        {"To PDF. .", R"(Logs\To PDF)"},         {"conin$", R"(Logs\_conin$)"}, {"Com\u00B9.", "Logs\\_Com\u00B9"},
    };
    for (const auto& [name, folder] : cases) {
        SCOPED_TRACE(name);
        json changes;
        changes["task"]["name"] = name;
        Play(R"text({"vault": {"files": [{"path": "P.kvpprt"}, {"path": "Notes.txt"}]},
                     "task": {"type": "convert", "variables": {"FileFormat": "Adobe PDF (*.pdf)"}},
                     "selection": ["P.kvpprt", "Notes.txt"]})text",
             changes.dump());
        EXPECT_EQ(report["variables"]["ErrorLogPath"], '\\' + folder);
        EXPECT_EQ(report["status"], 9);
        EXPECT_EQ(report["text"], "Task finished with errors. Please see the log-file for more details.");
        const std::string log = folder + '\\' + base::Narrow(play->instance.id, CP_UTF8) + ".log";
        EXPECT_EQ(NewFiles(), (std::vector<std::string>{log, "P_kvpprt_Default.pdf"}));
        EXPECT_EQ(FileEntry(log)["checkedOut"], false);
        EXPECT_NE(report["log"], "");
    }
}

// A folder stored as the administrator wrote it is one folder of the vault, however its steps end.
TEST_F(TaskNamedLog, FolderOfAnySpellingIsTheOneThatWindowsMakes) {
    const std::pair<std::string, std::string> cases[] = {
        {"Logs.", "Logs"},
        {"\\Logs\\To PDF \\", R"(Logs\To PDF)"},
        {"Logs./Convert. . ", R"(Logs\Convert)"},
    };
    for (const auto& [setting, folder] : cases) {
        SCOPED_TRACE(setting);
        json changes;
        changes["task"]["variables"]["ErrorLogPath"] = setting;
        Play(R"text({"vault": {"files": [{"path": "P.kvpprt"}, {"path": "Notes.txt"}]},
                     "task": {"type": "convert", "variables": {"FileFormat": "Adobe PDF (*.pdf)"}},
                     "selection": ["P.kvpprt", "Notes.txt"]})text",
             changes.dump());
        EXPECT_EQ(report["status"], 9);
        EXPECT_EQ(report["text"], "Task finished with errors. Please see the log-file for more details.");
        const std::string log = folder + '\\' + base::Narrow(play->instance.id, CP_UTF8) + ".log";
        EXPECT_EQ(NewFiles(), (std::vector<std::string>{log, "P_kvpprt_Default.pdf"}));
        EXPECT_EQ(FileEntry(log)["checkedOut"], false);
        EXPECT_THAT(report["log"].get<std::string>(), testing::HasSubstr("The file extension 'txt' is not supported."));
    }
}

using UnreadableSource = TemplateTest;

// A selected file that the vault gives no copy of is named, in the log or else in the status, and the others are done,
// whatever the task.
TEST_F(UnreadableSource, IsLeftOutByNameAndTheOthersAreDone) {
    const struct {
        const char* type;
        nlohmann::json variables;
    } cases[] = {
        {"convert", {{"FileFormat", "Adobe PDF (*.pdf)"}, {"OutputPath", "<VaultPath>\\PDF\\<Filename>"}}},
        {"print", {{"__printer_prname", "Usual"}}},
        {"script", nlohmann::json::object()},
    };
    const nlohmann::json more = nlohmann::json::parse(
        R"({"printers": ["Usual"], "vault": {"denied": [{"right": "read", "path": "B.kvpprt"}]}})");
    for (const auto& [type, variables] : cases) {
        for (const auto& [logged, alone] : {std::pair{true, false}, {false, false}, {true, true}, {false, true}}) {
            nlohmann::json all = variables;
            if (!logged) all["ErrorLogPath"] = nullptr;
            nlohmann::json scenario = more;
            if (alone) scenario["selection"] = nlohmann::json::array({"B.kvpprt"});
            RunTask(type, R"([{"path": "A.kvpprt"}, {"path": "B.kvpprt"}, {"path": "C.kvpprt"}])", all,
                    scenario.dump());
            SCOPED_TRACE(std::string(type) + (logged ? " with a log" : " without a log") + (alone ? ", alone" : ""));

            EXPECT_EQ(report.at("result"), "0x80040203");
            EXPECT_EQ(report.at("status"), 9);
            EXPECT_EQ(report.at("application").value("macros", 0), alone ? 0 : 2);
            EXPECT_EQ(report.at("text"),
                      ErrorText(kArxNoPermission) + L" File left out: '" + (*temp / L"vault\\B.kvpprt") + L"'.");
            EXPECT_THAT(
                LogLines(),
                testing::ElementsAreArray(
                    logged ? Texts{"An error occured: The vault gave no copy of the file, which was "
                                   "left out: 'B.kvpprt'.",
                                   "\tE_ARX_NO_PERMISSION", "\tYou don't have permission to perform this action."}
                           : Texts{}));
        }
    }
}

}  // namespace
