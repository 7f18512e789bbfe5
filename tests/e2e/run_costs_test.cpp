// What a run asks of the vault grows with its work, never with the square of it.
#include "tests/support/scenario.h"

namespace {

using nlohmann::json;

using RunCosts = ScenarioTest;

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
