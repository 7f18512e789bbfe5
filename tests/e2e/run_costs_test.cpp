// What a run asks of the vault grows with its work, never with the square of it, and what it holds of the system
// does not grow with the application's restarts.
#include <map>

#include "sandbox/host/handle_kinds.h"
#include "tests/support/scenario.h"

namespace {

using nlohmann::json;

using RunCosts = ScenarioTest;

using sandbox::HandlesByKind;

// Each file's first try crashes the application, which starts again for the second. The platform's RPC transport
// keeps a pipe and an event of each connection to a process that has ended: those are not the add-in's to close.
TEST_F(RunCosts, OfHandlesStayFlatOverRestarts) {
    constexpr int kFiles = 6;
    json files = json::array(), selection = json::array(), faults = json::array();
    for (int i = 0; i < kFiles; ++i) {
        const std::string path = "P" + std::to_string(i) + ".kvpprt";
        files.push_back({{"path", path}});
        selection.push_back(path);
        faults.push_back({{"at", "macro"}, {"call", 2 * i + 1}, {"do", "crash"}});
    }
    json scenario{{"vault", {{"files", files}}},
                  {"task", {{"type", "convert"}, {"variables", {{"FileFormat", "Adobe PDF (*.pdf)"}}}}},
                  {"selection", selection}};
    // What the first run in a process sets up stays for the others.
    Play(scenario.dump());
    ASSERT_EQ(report.at("application").at("starts"), 1);
    std::map<std::wstring, int> before = HandlesByKind();

    scenario["faults"] = faults;
    Play(scenario.dump());
    ASSERT_EQ(report.at("status"), 7) << report.at("log");
    ASSERT_EQ(report.at("application").at("starts"), kFiles + 1);

    std::map<std::wstring, int> after = HandlesByKind();
    for (const wchar_t* transport : {L"File", L"Event"}) {
        before.erase(transport);
        after.erase(transport);
    }
    EXPECT_EQ(after, before);
}

// What the host holds of the system does not grow with the documents that a macro keeps open until the close: the
// platform's RPC transport keeps an event of each reference that is given back after its process has ended.
TEST_F(RunCosts, OfHandlesDoNotGrowWithTheDocumentsKeptOpen) {
    const auto scenario_with_open = [](int documents) {
        json files = json::array();
        std::string macro = "Sub main()\n    Set app = Application.Korvapp\n";
        for (int i = 0; i < documents; ++i) {
            const std::string path = "P" + std::to_string(i) + ".kvpprt";
            files.push_back({{"path", path}});
            macro += "    Set request = app.NewOpenRequest(\"<VaultPath>\\" + path + "\")\n";
            macro += "    request.DocumentType = 1\n    Set doc = app.OpenDocument(request)\n";
        }
        return json{{"vault", {{"files", files}}},
                    {"task", {{"type", "script"}, {"script", macro + "End Sub\n"}}},
                    {"selection", {"P0.kvpprt"}}}
            .dump();
    };
    const auto growth_with_open = [&](int documents) {
        const std::map<std::wstring, int> before = HandlesByKind();
        Play(scenario_with_open(documents));
        EXPECT_EQ(report.at("status"), 7) << report.at("log");
        std::map<std::wstring, int> growth = HandlesByKind();
        for (const auto& [kind, count] : before) growth[kind] -= count;
        return growth;
    };
    // What the first run in a process sets up stays for the others. The transport's own threads may still hold an
    // event or two of a connection that is closing when the handles are counted; one a document would be 39 more.
    growth_with_open(1);
    const std::map<std::wstring, int> with_one = growth_with_open(1);
    for (const auto& [kind, growth] : growth_with_open(40)) {
        EXPECT_LE(growth, with_one.contains(kind) ? with_one.at(kind) + 3 : 3) << kind;
    }
}

// Each output's card takes every variable of its source's card: each source card is read once, each of its variables
// asked for its id once, and each value once for each output, with a second ask for a configuration without a value.
TEST_F(RunCosts, OfCardValuesAreLinearInLinesAndVariables) {
    constexpr int kVariables = 120;
    json names = json::array();
    json values = json::object();
    std::string lines;
    for (int i = 0; i < kVariables; ++i) {
        const std::string name = "V" + std::to_string(i);
        names.push_back(name);
        values[name] = "value " + std::to_string(i);
        lines += name + ";100;" + name + "\n";
    }
    // The drawing has two outputs, of its two sheets.
    const json files = {{{"path", "A.kvpprt"}, {"card", {{"@", values}}}},
                        {{"path", "B.kvpprt"}, {"card", {{"@", values}}}},
                        {{"path", "C.kvpdrw"}, {"sheets", {"S1", "S2"}}, {"card", {{"@", values}}}}};
    const json scenario = {{"vault", {{"variables", names}, {"files", files}}},
                           {"task",
                            {{"type", "convert"},
                             {"variables",
                              {{"FileFormat", "Adobe PDF (*.pdf)"},
                               {"OutputPath", "<VaultPath>\\PDF\\<Filename>_<Extension>_<Configuration>"},
                               {"FileCardData", lines},
                               {"OutputSheets", 2},
                               {"FileSheets", 4}}}}},
                           {"selection", {"A.kvpprt", "B.kvpprt", "C.kvpdrw"}}};
    Play(scenario.dump());
    ASSERT_EQ(report.at("status"), 7) << report.at("log");
    ASSERT_EQ(NewFiles().size(), 4u) << report.at("files");
    for (const std::string& output : NewFiles()) {
        EXPECT_EQ(FileEntry(output).at("card").at("@").at("V119"), "value 119") << output;
    }

    constexpr int kSources = 3;
    constexpr int kOutputs = 4;
    const sandbox::CallLog& calls = play->vault.calls;
    EXPECT_EQ(calls.Count("IArxCardReader::ReadCard"), kSources);
    EXPECT_EQ(calls.Count("IArxCardVariable::GetId"), kSources * kVariables);
    EXPECT_LE(calls.Count("IArxCardVariable::GetValue"), 2 * kOutputs * kVariables);
    EXPECT_EQ(calls.Count("IArxBatchCardUpdate::SetValue"), kOutputs * kVariables);
}

}  // namespace
