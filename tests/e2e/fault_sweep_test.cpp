// One Convert run, played again and again with each of its calls of the vault, or of its task instance, failing in
// turn.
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

// The calls that fail, replaces outputs, has an error log, first call to fail.
using Shard = std::tuple<const char*, bool, bool, int>;

class FaultSweep : public ScenarioTest, public testing::WithParamInterface<Shard> {
protected:
    FaultSweep() {
        options.with_setup = options.with_launch = options.with_details = false;
        options.create_add_in = [] { return com::Make<CKVTaskAddIn>(DriverTicks{.start = 250}); };
        options.before_run = [this](sandbox::Play& stage) { files_before_ = stage.vault.Files(); };
    }

    void PlayFailing(int call) {
        const auto [calls, replaces, has_log, first_call] = GetParam();
        json changes{{"faults", {{{"at", calls}, {"call", call}, {"do", "fail"}}}}};
        changes["task"]["variables"] = {{"ReplaceOutput", replaces}, {"ErrorLogPath", has_log ? json("Logs") : json()}};
        Play(kScenario, changes.dump());
    }

    // None when the run made fewer calls.
    std::optional<std::string> NameOfCall(int number) const {
        const auto failing = FailingCalls();
        return number <= std::ssize(failing) ? std::optional(std::string(failing[number - 1].operation)) : std::nullopt;
    }

    // Nothing can tell of a failure to set the final status but the command's result. The run tries once more, and
    // makes no other call of its task instance.
    bool IsFinalStatus(int number) const {
        const auto failing = FailingCalls();
        return std::all_of(failing.begin() + number - 1, failing.end(),
                           [](const sandbox::Call& call) { return call.Is("IArxTaskInstance::SetStatus"); });
    }

    void ExpectSoundEnd() const {
        ASSERT_FALSE(play->instance.statuses.empty()) << "the run never ends";
        const sandbox::Status& status = play->instance.statuses.back();
        EXPECT_TRUE(status.state == TaskDone || status.state == TaskFailed) << status.state;
        EXPECT_TRUE(status.state == TaskDone || status.text.value_or(L"") != L"") << "the failure is not told";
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
    std::vector<sandbox::Call> FailingCalls() const {
        std::vector<sandbox::Call> failing;
        std::ranges::copy_if(play->vault.calls.All(), std::back_inserter(failing),
                             [&](const sandbox::Call& call) { return call.Is(std::get<0>(GetParam())); });
        return failing;
    }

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
    for (int call = std::get<3>(GetParam());; call += kShards) {
        PlayFailing(call);
        const auto failed = NameOfCall(call);
        SCOPED_TRACE(testing::Message() << "call " << call << ": " << failed.value_or("none failed"));
        if (!failed || !IsFinalStatus(call)) ExpectSoundEnd();
        if (!failed) break;
    }
    EXPECT_EQ(play->instance.state, TaskDone) << report;
}

std::string ShardName(const testing::TestParamInfo<Shard>& shard) {
    const auto [calls, replaces, has_log, first_call] = shard.param;
    return std::string(replaces ? "Replace" : "NewVersion") + (has_log ? "WithLog" : "WithoutLog") +
           std::to_string(first_call);
}

INSTANTIATE_TEST_SUITE_P(, FaultSweep,
                         testing::Combine(testing::Values(sandbox::kAnyVaultOperation), testing::Bool(),
                                          testing::Bool(), testing::Range(1, kShards + 1)),
                         ShardName);

// The task instance's calls are alike for both ways of storing outputs.
INSTANTIATE_TEST_SUITE_P(TaskInstance, FaultSweep,
                         testing::Combine(testing::Values(sandbox::kAnyTaskOperation), testing::Values(true),
                                          testing::Bool(), testing::Range(1, kShards + 1)),
                         ShardName);

}  // namespace
