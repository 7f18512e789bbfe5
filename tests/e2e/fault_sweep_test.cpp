// One Convert run, played again and again with each of its vault calls failing in turn.
#include "addin/add_in.h"
#include "platform/base/file.h"
#include "tests/support/scenario.h"
#include "tests/support/scoped_registry.h"

namespace {

using nlohmann::json;

// The part's output has a predecessor in the vault; the others are new.
constexpr char kScenario[] = R"text({
    "vault": {"files": [
        {"path": "A.kvpprt", "version": 3, "card": {"@": {"Project": "A.kvpprt"}}},
        {"path": "B.kvpasm", "card": {"@": {"Project": "B.kvpasm"}}},
        {"path": "Drawings\\C.kvpdrw", "card": {"@": {"Project": "Drawings\\C.kvpdrw"}}},
        {"path": "PDF\\A.pdf", "version": 4, "content": "old"}]},
    "task": {"type": "convert", "variables": {
        "FileFormat": "Adobe PDF (*.pdf)", "OutputPath": "<VaultPath>\\PDF\\<Filename>",
        "FileCardData": "Project;100;Project\n", "RefToSource": true}},
    "selection": ["A.kvpprt", "B.kvpasm", "Drawings"]})text";

constexpr struct Conversion {
    const wchar_t* source;
    const wchar_t* output;
} kConversions[] = {{L"A.kvpprt", L"PDF\\A.pdf"}, {L"B.kvpasm", L"PDF\\B.pdf"}, {L"Drawings\\C.kvpdrw", L"PDF\\C.pdf"}};

// A case fails every so-manyth call, so that the cases are short, alike in length, and can run side by side.
constexpr int kShards = 12;

const base::RegistryValue kLoadedAtStart = base::RegistryValue::Number(1);

using Shard = std::tuple<bool, bool, int>;  // Replaces outputs, has an error log, first call to fail.

class FaultSweep : public ScenarioTest, public testing::WithParamInterface<Shard> {
protected:
    FaultSweep() {
        options.with_setup = options.with_launch = options.with_details = false;
        options.create_add_in = [] { return com::Make<CKVTaskAddIn>(DriverTicks{.start = 250}); };
        options.before_run = [this](sandbox::Play& stage) { files_before_ = stage.vault.Files(); };
    }

    void PlayFailing(int call) {
        const auto [replaces, has_log, first_call] = GetParam();
        json changes{{"faults", {{{"at", "vault"}, {"call", call}, {"do", "fail"}}}}};
        changes["task"]["variables"] = {{"ReplaceOutput", replaces}, {"ErrorLogPath", has_log ? json("Logs") : json()}};
        Play(kScenario, changes.dump());
    }

    // None when the run made fewer calls.
    std::optional<std::string> NameOfCall(int number) const {
        for (const sandbox::Call& call : play->vault.calls.All()) {
            if (call.Is(sandbox::kAnyVaultOperation) && --number == 0) return std::string(call.operation);
        }
        return std::nullopt;
    }

    void ExpectSoundEnd() const {
        EXPECT_EQ(play->outcome.running, 0);
        EXPECT_EQ(startup_entry_.Get(), kLoadedAtStart);
        for (const Conversion& conversion : kConversions) ExpectUntouched(conversion.source);

        if (play->instance.state == TaskDone) {
            EXPECT_EQ(play->outcome.result, S_OK);
            for (const Conversion& conversion : kConversions) ExpectDelivered(conversion);
        } else {
            const bool is_logged = play->instance.state == TaskFailed && report.at("log") != "";
            EXPECT_TRUE(FAILED(play->outcome.result) || is_logged) << "nothing tells of the failure";
            EXPECT_TRUE(LocalCopy(kConversions[0].output)) << "neither the old output nor the new one is left";
        }
    }

private:
    std::optional<std::string> LocalCopy(const wchar_t* path) const {
        return base::ReadBytes(play->vault.LocalPath(path));
    }

    void ExpectUntouched(const wchar_t* path) const {
        const sandbox::File& file = play->vault.FileAt(path);
        const sandbox::File& before = files_before_.at(file.id);
        EXPECT_FALSE(file.checked_out) << path;
        EXPECT_EQ(file.version, before.version) << path;
        EXPECT_EQ(LocalCopy(path), before.content) << path;
    }

    void ExpectDelivered(const Conversion& conversion) const {
        const sandbox::File* const file = play->vault.FindFile(conversion.output);
        ASSERT_TRUE(file) << conversion.output;
        EXPECT_FALSE(file->checked_out) << conversion.output;
        EXPECT_NE(file->content, "old");
        const com::Variant* const project = file->Value(L"Project");
        EXPECT_EQ(project ? com::ToText(*project) : L"", conversion.source);
        ASSERT_EQ(file->references.size(), 1u) << conversion.output;
        EXPECT_EQ(file->references[0].path, conversion.source);
    }

    const ScopedRegistryValue startup_entry_{HKEY_CURRENT_USER, LR"(Software\Korvane\AddInsStartup\Tool)", L"",
                                             kLoadedAtStart};
    std::map<long, sandbox::File> files_before_;
};

TEST_P(FaultSweep, NothingIsLostOrFalselyDone) {
    for (int call = std::get<2>(GetParam());; call += kShards) {
        PlayFailing(call);
        const auto failed = NameOfCall(call);
        SCOPED_TRACE(testing::Message() << "call " << call << ": " << failed.value_or("none failed"));
        ExpectSoundEnd();
        if (!failed) break;
    }
    EXPECT_EQ(play->instance.state, TaskDone) << report;
}

std::string ShardName(const testing::TestParamInfo<Shard>& shard) {
    const auto [replaces, has_log, first_call] = shard.param;
    return std::string(replaces ? "Replace" : "NewVersion") + (has_log ? "WithLog" : "WithoutLog") +
           std::to_string(first_call);
}

INSTANTIATE_TEST_SUITE_P(, FaultSweep,
                         testing::Combine(testing::Bool(), testing::Bool(), testing::Range(1, kShards + 1)), ShardName);

}  // namespace
