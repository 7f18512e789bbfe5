// The vault client hears of each output path, and one that stops answering, or another program that keeps the
// notices waiting, holds up no run.
#include <gmock/gmock.h>

#include "tests/support/scenario.h"

namespace {

using nlohmann::json;
using testing::HasSubstr;

// A new output, and one that takes the place of a vault file.
constexpr char kScenario[] = R"text({
    "vault": {"files": [{"path": "A.kvpprt"}, {"path": "B.kvpprt"}, {"path": "PDF\\B.pdf", "content": "old"}]},
    "task": {"type": "convert", "variables": {
        "FileFormat": "Adobe PDF (*.pdf)", "OutputPath": "<VaultPath>\\PDF\\<Filename>", "ReplaceOutput": true,
        "ErrorLogPath": "Logs"}},
    "selection": ["A.kvpprt", "B.kvpprt"]})text";

using OutputNotices = ScenarioTest;

// Expands each pair into that many equal entries in a row, so {"PDF\\A.pdf", 3} becomes three
// objects with kind 1 and that path. Arrays compare in order, so the expected order of the outputs
// counts too.
json Notices(std::initializer_list<std::pair<const char*, int>> paths) {
    // An explicit array, because a default json is null and would not equal an empty list of
    // notices.
    json notices = json::array();
    for (const auto& [path, count] : paths) {
        for (int i = 0; i < count; ++i) notices.push_back({{"kind", 1}, {"path", path}});
    }
    return notices;
}

TEST_F(OutputNotices, TellTheClientOfEachNewPathAndOfEachReplacedFile) {
    Play(kScenario);
    EXPECT_EQ(report.at("status"), 7) << report;
    // B has one notice more than A, since its path already holds a vault file that the run
    // replaces.
    EXPECT_EQ(report.at("notices"), Notices({{"PDF\\A.pdf", 3}, {"PDF\\B.pdf", 4}}));
}

TEST_F(OutputNotices, ThatAreHeldUpAreGivenUpAndLoggedAndTheRunGoesOn) {
    const struct {
        const char* listener;
        json notices;
        const char* logged;
    } cases[] = {
        {"silent", Notices({{"PDF\\A.pdf", 1}}), "The vault client did not answer when it was told of the output file"},
        {"busy", Notices({}), "Another program kept the vault client's notices waiting"},
    };
    for (const auto& [listener, notices, logged] : cases) {
        SCOPED_TRACE(listener);
        Play(kScenario, json{{"vault", {{"listener", listener}}}}.dump());
        EXPECT_EQ(report.at("status"), 9) << report;
        // After the one notice that goes unanswered, none follows for B; a busy listener gets none
        // at all.
        EXPECT_EQ(report.at("notices"), notices);
        EXPECT_THAT(report.at("log").get<std::string>(), HasSubstr(logged));
        EXPECT_THAT(report.at("log").get<std::string>(), HasSubstr("PDF\\A.pdf"));
        for (const char* output : {"PDF\\A.pdf", "PDF\\B.pdf"}) {
            const json file = FileEntry(output);
            // Stops here when the output is missing, as at() on anything but an object throws.
            ASSERT_TRUE(file.is_object()) << output;
            EXPECT_EQ(file.at("checkedOut"), false) << output;
            // This holds for B too: a replaced file starts again at version 1.
            EXPECT_EQ(file.at("version"), 1) << output;
        }
    }
}

}  // namespace
