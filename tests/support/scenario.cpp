/*
 * Takes one scenario from JSON text to its report. Play must come first: it rebuilds the folder,
 * the vault and the journal, and leaves the report that FileEntry searches and the vault that
 * NewFiles lists.
 */
#include "tests/support/scenario.h"

#include <algorithm>

#include "platform/base/path.h"
#include "sandbox/host/report.h"

void ScenarioTest::Play(std::string_view scenario, std::string_view changes) {
    auto merged = nlohmann::json::parse(scenario);
    // Nested objects merge key by key, but an array in the changes replaces the whole old one.
    merged.update(nlohmann::json::parse(changes), true);
    sandbox::Scenario parsed = sandbox::ParseScenario(merged.dump());
    EXPECT_EQ(parsed.unknown_keys, std::vector<std::string>());

    // The old play ends before the folder that holds its vault is replaced.
    play.reset();
    temp.emplace();
    play.emplace(std::move(parsed), *temp / L"vault", *temp / L"journal");
    // After files 1 to 3, NewFiles takes ids from 4 up.
    last_given_id_ = play->vault.Files().empty() ? 0 : play->vault.Files().rbegin()->first;
    play->Perform(options);
    report = sandbox::Report(*play);
    if (!leaves_steps) {
        EXPECT_EQ(FilesBelow(UnfinishedRunsFolder()), std::vector<std::wstring>()) << "a run left steps unfinished";
    }
    EXPECT_EQ(report["leakedObjects"], 0);
}

nlohmann::json ScenarioTest::FileEntry(const std::string& path) const {
    for (const nlohmann::json& file : report.at("files")) {
        if (file.at("path") == path) return file;
    }
    return nullptr;
}

std::vector<std::string> ScenarioTest::NewFiles() const {
    std::vector<std::string> paths;
    for (const auto& [id, file] : play->vault.Files()) {
        if (id > last_given_id_) paths.push_back(base::Narrow(file.path, CP_UTF8));
    }
    std::ranges::sort(paths);
    return paths;
}
