#include <windows.h>

#include <winspool.h>

#include <gmock/gmock.h>

#include "platform/base/file.h"
#include "platform/com/get.h"
#include "sandbox/host/output_folder.h"
#include "tests/support/scenario.h"

namespace {

using nlohmann::json;
using testing::ElementsAre;
using testing::HasSubstr;

using Handler = std::function<void(ArxCmd&)>;

class ScriptedAddIn final : public com::Object<IArxAddIn5> {
public:
    explicit ScriptedAddIn(Handler handler) : handler_(std::move(handler)) {}

    STDMETHODIMP DescribeAddIn(AddInInfoRecord*, IUnknown*, IArxCommandHooks*) noexcept override { return S_OK; }
    STDMETHODIMP HandleCommand(ArxCmd* command, SAFEARRAY**) noexcept override {
        return com::Boundary([&] { handler_(*command); });
    }

private:
    Handler handler_;
};

class SandboxHost : public ScenarioTest {
protected:
    void PlayWith(const Handler& handler, std::string_view changes = "{}") {
        options.create_add_in = [handler] { return com::Make<ScriptedAddIn>(handler); };
        Play(R"({"task": {"type": "script"}})", changes);
    }
};

// A dialog whose OK button ends it only if `takes_ok`.
INT_PTR ShowDialog(HWND owner, bool takes_ok) {
    struct alignas(DWORD) {
        DLGTEMPLATE header{WS_POPUP, 0, 0, 0, 0, 50, 50};
        WORD menu_class_and_title[3]{};
    } layout;
    const DLGPROC procedure = [](HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) -> INT_PTR {
        if (message == WM_INITDIALOG) {
            CreateWindowW(L"Button", L"OK", WS_CHILD, 0, 0, 9, 9, dialog, reinterpret_cast<HMENU>(IDOK), 0, nullptr);
            SetWindowLongPtrW(dialog, DWLP_USER, lparam);
        } else if (message == WM_COMMAND && wparam == IDOK && !GetWindowLongPtrW(dialog, DWLP_USER)) {
            MessageBoxW(dialog, L"Not so.", L"", MB_OK);
        } else if (message == WM_COMMAND) {
            EndDialog(dialog, wparam);
        }
        return FALSE;
    };
    return DialogBoxIndirectParamW(nullptr, &layout.header, owner, procedure, takes_ok);
}

TEST_F(SandboxHost, StandsInForTheUser) {
    std::vector<INT_PTR> answers;
    PlayWith([&](ArxCmd& command) {
        if (command.type != CmdLaunch) return;
        const HWND owner = FromArxWindow(command.window);
        answers = {MessageBoxW(owner, L"Go on?", L"", MB_YESNO), ShowDialog(owner, true), ShowDialog(owner, false)};
        command.cancel = -1;
    });

    EXPECT_THAT(answers, ElementsAre(IDYES, IDOK, IDCANCEL));
    EXPECT_EQ(report["messages"], json({"Go on?", "Not so."}));
    EXPECT_EQ(report["status"], TaskCancelled);
    EXPECT_EQ(report["stopped"], "The launch was cancelled.");
}

TEST_F(SandboxHost, ConfirmsALaunchPageUnlessItObjects) {
    static bool objects;
    for (const bool objecting : {false, true}) {
        objects = objecting;
        std::vector<long> commands;
        PlayWith([&](ArxCmd& command) {
            commands.push_back(command.type);
            if (command.type != CmdLaunch) return;
            const HWND page =
                CreateWindowW(L"Static", L"", WS_CHILD, 0, 0, 9, 9, FromArxWindow(command.window), 0, 0, 0);
            const WNDPROC procedure = [](HWND window, UINT message, WPARAM wparam, LPARAM lparam) -> LRESULT {
                return message == WM_USER + 101 ? objects : DefWindowProcW(window, message, wparam, lparam);
            };
            SetWindowLongPtrW(page, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
            command.window = ToArxWindow(page);
            command.text = com::NewBstr(L"Settings");
            // Any object serves as the add-in's, and the vault's shows in the count of leaks.
            command.object = com::Ptr(command.vault).Detach();
        });

        if (objecting) {
            EXPECT_THAT(commands, ElementsAre(CmdSetup, CmdLaunch));
            EXPECT_EQ(report["stopped"], "The launch stopped at the page \"Settings\".");
        } else {
            EXPECT_THAT(commands, ElementsAre(CmdSetup, CmdLaunch, CmdLaunchButton, CmdRun, CmdDetails));
        }
    }
}

TEST_F(SandboxHost, CountsFaultsAndFilesOverTheRunAlone) {
    std::vector<HRESULT> results;
    std::vector<ArxTaskState> states;
    const auto handler = [&](ArxCmd& command) {
        com::Bstr root;
        for (int call = 0; call < 2; ++call)
            results.push_back(com::As<IArxVault>(command.vault)->GetRootPath(root.Put()));
        while (command.type == CmdRun && states.size() < 6) {
            const auto instance = com::As<IArxTaskInstance>(command.object);
            states.push_back(com::Get(*instance, &IArxTaskInstance::GetState));
            com::Variant none;
            if (states.back() == TaskSuspendRequested) instance->SetStatus(TaskSuspended, 0, nullptr, &none, 0);
            if (states.back() == TaskResumeRequested) instance->SetStatus(TaskRunning, 0, nullptr, &none, 0);
        }
    };
    PlayWith(handler, R"({"faults": [{"at": "IArxVault::GetRootPath", "call": 2, "do": "fail"},
        {"at": "file", "call": 1, "do": "suspend"}, {"at": "file", "call": 3, "do": "cancel"}]})");

    EXPECT_THAT(results, ElementsAre(S_OK, S_OK, S_OK, S_OK, S_OK, E_FAIL, S_OK, S_OK));
    EXPECT_THAT(states, ElementsAre(3, 10, 11, 3, 6, 6));
    EXPECT_EQ(report["vaultCalls"], 2);
}

TEST_F(SandboxHost, SetsTheStageThatTheScenarioDescribes) {
    PlayWith([](ArxCmd&) {}, R"({
        "vault": {"files": [{"path": "D.kvpdrw", "references": ["ü\\a.KVPPRT"]},
                            {"path": "Ü\\A.kvpprt", "version": 3, "card": {"Long": {"Size": 2}}}]},
        "printers": ["Plotter"],
        "task": {"variables": {"__script": null, "Text": "é", "Whole": -1, "Fraction": 0.1, "Flag": true}}})");

    EXPECT_EQ(report["variables"],
              json::parse(R"({"__type": 3, "Text": "é", "Whole": -1, "Fraction": 0.1, "Flag": true})"));
    EXPECT_EQ(play->instance.variables[L"Fraction"].vt, VT_R4);
    EXPECT_EQ(report["files"], json::parse(R"([
        {"path": "D.kvpdrw", "version": 1, "checkedOut": false, "card": {}, "references": ["Ü\\A.kvpprt"]},
        {"path": "Ü\\A.kvpprt", "version": 3, "checkedOut": false, "card": {"Long": {"Size": 2}}, "references": []}])"));
    EXPECT_THAT(play->vault.FileAt(L"Ü\\A.kvpprt").configurations, ElementsAre(L"@", L"Default"));

    PRINTER_INFO_4W printers[64];
    DWORD size = 0;
    DWORD count = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, reinterpret_cast<BYTE*>(printers), sizeof printers, &size, &count);
    EXPECT_THAT(std::vector(printers, printers + count),
                testing::Contains(testing::Field(&PRINTER_INFO_4W::pPrinterName, testing::StrEq(L"Plotter"))));
}

TEST(SandboxScenario, SaysInOneLineWhatIsWrongAndWhere) {
    const std::string task = R"({"task": {"type": "print"}, )";
    const std::pair<std::string, std::string> cases[] = {
        {"{\n\"task\"", "not JSON: parse error at line 2"},
        {"[]", "expected an object, found an array"},
        {"{}", "task.type: expected a text, found nothing"},
        {R"({"task": {"type": "a\nb"}})", R"(task.type: "a\nb" is none of: convert, print, script)"},
        {R"({"task": {"type": "print", "variables": {"N": 4294967296}}})", "task.variables.N: expected a whole number"},
        {task + R"("vault": {"files": [{"path": "..\\A"}]}})", "is not a path below the vault root"},
        {task + R"("vault": {"files": [{"path": "C:\\A"}]}})", "is not a path below the vault root"},
        {task + R"("vault": {"files": [{"path": "A"}, {"path": "a"}]}})", R"(files[1].path: "a" comes twice)"},
        {task + R"("vault": {"files": [{"path": "A"}, {"path": "A\\B"}]}})", "takes a file for a folder"},
        {task + R"("vault": {"files": [{"path": "A", "references": ["B"]}]}})", R"(references[0]: "B" is not in)"},
        {task + R"("selection": ["B"]})", R"(selection[0]: "B" is not in the vault)"},
        {task + R"("faults": [{"at": "IArxFile::Checkout", "do": "fail"}]})", "faults[0].at: "},
        {task + R"("faults": [{"at": "IArxTaskInstance::ReadValue", "do": "hang"}]})", "faults[0].do: "},
        {task + R"("faults": [{"at": "macro", "call": 0, "do": "hang"}]})", "faults[0].call: "},
    };
    for (const auto& [scenario, complaint] : cases) {
        const auto one_line = testing::AllOf(HasSubstr(complaint), testing::Not(HasSubstr("\n")));
        EXPECT_THAT([&] { sandbox::ParseScenario(scenario); }, testing::ThrowsMessage<sandbox::BadInput>(one_line));
    }
}

TEST(SandboxOutput, ReplacesOnlyWhatARunLeft) {
    const TempFolder temp;
    base::WriteBytes(temp / L"notes.txt", "");
    sandbox::OutputFolder(temp.Path()).WriteMacros({"macro"});
    sandbox::OutputFolder{temp.Path()};
    EXPECT_FALSE(base::PathExists(temp / L"macros\\1.kvb"));
    EXPECT_TRUE(base::PathExists(temp / L"notes.txt"));

    base::WriteBytes(temp / L"report.json", "{}");
    base::WriteBytes(temp / L"macros\\mine.kvb", "");
    EXPECT_THROW(sandbox::OutputFolder{temp.Path()}, sandbox::BadInput);
    EXPECT_TRUE(base::PathExists(temp / L"macros\\mine.kvb"));
}

}  // namespace
