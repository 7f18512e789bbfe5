// End-to-end tests: a scenario as ./run takes it, and its report.
//
//     Play(R"({"vault": {"files": [{"path": "A.kvpprt"}]}, "task": {"type": "convert"}, "selection": ["A.kvpprt"]})");
//     EXPECT_EQ(report["status"], 7);
//     EXPECT_EQ(FileEntry("A_kvpprt_Default.pdf")["version"], 1);
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sandbox/host/play.h"
#include "sandbox/json.h"
#include "tests/support/temp_folder.h"

class ScenarioTest : public testing::Test {
protected:
    // Plays the scenario in a new vault. `changes` is merged into it first, object by object. The test fails if
    // a key is unknown, the add-in leaks an object of the vault, or a run leaves steps recorded for a later one.
    void Play(std::string_view scenario, std::string_view changes = "{}");

    // The report's entry of a vault file, or null.
    nlohmann::json FileEntry(const std::string& path) const;
    // The paths of the vault's files that the scenario did not bring, sorted.
    std::vector<std::string> NewFiles() const;

    sandbox::ApplicationJournal Journal() const { return play->application.Journal(); }

    sandbox::PlayOptions options;
    bool leaves_steps = false;  // A run is to leave steps recorded for a later one.
    nlohmann::json report;
    std::optional<TempFolder> temp;  // The vault is its folder "vault".
    std::optional<sandbox::Play> play;

private:
    long last_given_id_ = 0;
};
