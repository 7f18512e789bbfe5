// One Convert run, played again and again with each of its calls of the vault, or of its task instance, failing in
// turn; and one whose outputs take the place of vault files, with the application failing at each save in each way,
// or the vault denying a right on the outputs' folder, or the task host ending at each vault call in turn.
#include "addin/add_in.h"
#include "common/error_text.h"
#include "platform/base/file.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "tests/e2e/two_outputs.h"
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

// The calls of each kind that the run makes at most, in any of the ways that the cases play it: each case fails one.
// A run that makes more is found out by FaultSweepCalls.
constexpr int kVaultCalls = 94;
constexpr int kTaskCalls = 108;

const base::RegistryValue kLoadedAtStart = base::RegistryValue::Number(1);

// The calls that fail, replaces outputs, has an error log, the call that fails (from 1).
using Case = std::tuple<const char*, bool, bool, int>;

class FaultSweep : public ScenarioTest, public testing::WithParamInterface<Case> {
protected:
    FaultSweep() {
        options.with_setup = options.with_launch = options.with_details = false;
        options.create_add_in = [] { return com::Make<CKVTaskAddIn>(DriverTicks{.start = 250}); };
        options.before_run = [this](sandbox::Play& stage) { files_before_ = stage.vault.Files(); };
    }

    // Call 0 is none.
    void PlayFailing() {
        const auto [calls, replaces, has_log, call] = GetParam();
        json changes{
            {"task",
             {{"variables", {{"ReplaceOutput", replaces}, {"ErrorLogPath", has_log ? json("Logs") : json()}}}}}};
        if (call > 0) changes["faults"] = {{{"at", calls}, {"call", call}, {"do", "fail"}}};
        Play(kScenario, changes.dump());
    }

    int CountOfCalls() const { return static_cast<int>(FailingCalls().size()); }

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
        ExpectStepsNamed(status);
        EXPECT_EQ(play->outcome.running, 0);
        EXPECT_EQ(startup_entry_.Get(), kLoadedAtStart);
        for (const Conversion& conversion : kConversions) ExpectUntouched(conversion.source);
        // What waited aside for an output is back in its place or gone, and a checked-in file's local copy is its own.
        for (const std::wstring& path : FilesBelow(play->vault.Root())) {
            const std::wstring name = base::FileName(path);
            EXPECT_FALSE(name.starts_with(L'~') && name.ends_with(L".kept")) << base::Narrow(path, CP_UTF8);
        }
        for (const auto& [id, file] : play->vault.Files()) {
            EXPECT_TRUE(file.checked_out || LocalCopy(file.path.c_str()) == file.content) << file.path;
        }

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
    // A user can't mend what only an error code names: the status, and each failure that the log tells of, say which
    // step of the run failed.
    void ExpectStepsNamed(const sandbox::Status& status) const {
        const std::wstring bare = ErrorText(E_FAIL);
        const auto is_bare = [&](std::wstring_view text) { return base::Trim(text) == bare; };
        EXPECT_FALSE(is_bare(status.text.value_or(L""))) << "the status names no step";
        const std::wstring log = base::Widen(report.at("log").get<std::string>(), CP_UTF8);
        constexpr std::wstring_view kEntry = L"An error occured: ";
        for (size_t at = log.find(kEntry); at != log.npos; at = log.find(kEntry, at + 1)) {
            const size_t begin = at + kEntry.size();
            const std::wstring_view entry = std::wstring_view(log).substr(begin, log.find(L'\n', begin) - begin);
            EXPECT_FALSE(is_bare(entry)) << "the log names no step: " << base::Narrow(log, CP_UTF8);
        }
    }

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
    const int call = std::get<3>(GetParam());
    PlayFailing();
    const auto failed = NameOfCall(call);
    SCOPED_TRACE(testing::Message() << "call " << call << ": " << failed.value_or("none failed"));
    if (!failed || !IsFinalStatus(call)) ExpectSoundEnd();
    if (!failed) {
        EXPECT_EQ(play->instance.state, TaskDone) << report;
    }
}

// A run without a failure, which makes no more calls than there are cases to fail them.
class FaultSweepCalls : public FaultSweep {};

TEST_P(FaultSweepCalls, ReachEveryCall) {
    PlayFailing();
    EXPECT_EQ(play->instance.state, TaskDone) << report;
    EXPECT_LE(CountOfCalls(), std::get<0>(GetParam()) == sandbox::kAnyTaskOperation ? kTaskCalls : kVaultCalls);
}

std::string CallsName(const testing::TestParamInfo<Case>& info) {
    const auto [calls, replaces, has_log, call] = info.param;
    return std::string(calls == sandbox::kAnyTaskOperation ? "TaskInstance" : "Vault") +
           (replaces ? "Replace" : "NewVersion") + (has_log ? "WithLog" : "WithoutLog");
}

INSTANTIATE_TEST_SUITE_P(, FaultSweepCalls,
                         testing::Combine(testing::Values(sandbox::kAnyVaultOperation, sandbox::kAnyTaskOperation),
                                          testing::Bool(), testing::Bool(), testing::Values(0)),
                         CallsName);

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    const auto [calls, replaces, has_log, call] = info.param;
    return std::string(replaces ? "Replace" : "NewVersion") + (has_log ? "WithLog" : "WithoutLog") + "Call" +
           std::to_string(call);
}

INSTANTIATE_TEST_SUITE_P(, FaultSweep,
                         testing::Combine(testing::Values(sandbox::kAnyVaultOperation), testing::Bool(),
                                          testing::Bool(), testing::Range(1, kVaultCalls + 1)),
                         CaseName);

// The task instance's calls are alike for both ways of storing outputs.
INSTANTIATE_TEST_SUITE_P(TaskInstance, FaultSweep,
                         testing::Combine(testing::Values(sandbox::kAnyTaskOperation), testing::Values(true),
                                          testing::Bool(), testing::Range(1, kTaskCalls + 1)),
                         CaseName);

constexpr Conversion kTwoConversions[] = {{L"A.kvpprt", L"PDF\\A.pdf"}, {L"B.kvpasm", L"PDF\\B.pdf"}};

constexpr int kTriesOfAMacro = 3;

// The vault calls of a whole run of the two. The host is ended at each in turn, and at one more, which never comes.
constexpr int kCallsOfAReplacingRun = 69;
constexpr int kCallsOfANewVersionRun = 72;
constexpr int kCallsEndingTheHost = std::max(kCallsOfAReplacingRun, kCallsOfANewVersionRun) + 1;

// A second run, in a fresh host, finishes what the first left and then does its own work: it fails only for what it
// found.
enum class End { kDone, kFailed, kDoneUnlessReplacing, kDoneAfterItsHost };

// What goes wrong in a run: the application at one of its saves, the vault on the outputs' folder, or the task host,
// which ends at a vault call.
struct Trouble {
    std::string name;
    json faults = json::array();
    json denied = json::array();
    End end = End::kFailed;
    int host_ends_at = 0;
};

std::vector<Trouble> Troubles() {
    const auto at_save = [](int call, const char* mishap) {
        return json{{"at", "save"}, {"call", call}, {"do", mishap}};
    };
    std::vector<Trouble> troubles;
    for (const int save : {1, 2}) {
        const std::string which = "AtSave" + std::to_string(save);
        json crashes = json::array();
        for (int retry = 0; retry < kTriesOfAMacro; ++retry) crashes.push_back(at_save(save + retry, "crash"));
        troubles.push_back({"Failure" + which, {at_save(save, "fail")}});
        troubles.push_back({"CrashOnEveryTry" + which, crashes});
        troubles.push_back({"Dialog" + which, {at_save(save, "dialog")}, json::array(), End::kDone});
        troubles.push_back({"Growth" + which, {at_save(save, "grow")}, json::array(), End::kDone});
    }
    // The outputs that follow their vault files need no new file in the folder.
    troubles.push_back({"NoAddRight", json::array(), {{{"right", "add"}, {"path", "PDF"}}}, End::kDoneUnlessReplacing});
    troubles.push_back({"NoChangeRight", json::array(), {{{"right", "change"}, {"path", "PDF"}}}});
    for (int call = 1; call <= kCallsEndingTheHost; ++call) {
        troubles.push_back({"HostEndsAtCall" + std::to_string(call),
                            {{{"at", "vault"}, {"call", call}, {"do", "die"}}},
                            json::array(),
                            End::kDoneAfterItsHost,
                            call});
    }
    return troubles;
}

const std::vector<Trouble> kTroubles = Troubles();

using TroubleCase = std::tuple<bool, size_t>;  // Replaces outputs, the trouble.

class TroubleSweep : public ScenarioTest, public testing::WithParamInterface<TroubleCase> {
protected:
    TroubleSweep() {
        options.with_setup = options.with_launch = options.with_details = false;
        options.before_run = [this](sandbox::Play& stage) {
            files_before_ = stage.vault.Files();
            // The run in this process is the one after a host that ended, if one did.
            stage.vault.calls.observer = [this, &stage,
                                          observed = stage.vault.calls.observer](const sandbox::Call& call) {
                observed(call);
                if (call.Is("IArxTaskInstance::BeginProgress")) ExpectNothingLeftOver(stage.vault);
            };
        };
    }

    // Its own work begins on a vault where nothing of a run before is checked out or waits aside.
    void ExpectNothingLeftOver(const sandbox::Vault& vault) const {
        SCOPED_TRACE("as the run's own work begins");
        for (const auto& [id, file] : vault.Files()) EXPECT_FALSE(file.checked_out) << file.path;
        for (const std::wstring& path : FilesBelow(vault.Root())) {
            EXPECT_FALSE(base::FileName(path).ends_with(L".kept")) << base::Narrow(path, CP_UTF8);
        }
    }

    // Every vault file is as it was, or an output of its own source has taken its place.
    void ExpectSoundEnd(bool replaces, End end) const {
        ASSERT_FALSE(play->instance.statuses.empty()) << "the run never ends";
        const sandbox::Status& status = play->instance.statuses.back();
        EXPECT_TRUE(status.state == TaskDone || status.state == TaskFailed) << status.state;
        EXPECT_TRUE(status.state == TaskDone || status.text.value_or(L"") != L"") << "the failure is not told";
        EXPECT_EQ(play->outcome.running, 0);

        bool all_in = true;
        for (const Conversion& conversion : kTwoConversions) {
            ExpectUnchanged(Before(conversion.source));
            const sandbox::File& before = Before(conversion.output);
            const sandbox::File* const now = play->vault.FindFile(conversion.output);
            ASSERT_TRUE(now) << "neither the old output nor the new one is in the vault";
            EXPECT_EQ(base::ReadBytes(play->vault.LocalPath(now->path)), now->content) << conversion.output;
            if (now->id == before.id && now->version == before.version) {
                ExpectUnchanged(before);
                all_in = false;
            } else {
                ExpectDelivered(*now, conversion.source);
                EXPECT_EQ(now->id != before.id, replaces) << conversion.output;
                // Both runs may have made a version of it.
                const long versions = end == End::kDoneAfterItsHost && !replaces ? now->version - before.version : 1;
                EXPECT_EQ(now->version, replaces ? 1 : before.version + versions) << conversion.output;
                EXPECT_TRUE(versions == 1 || versions == 2) << conversion.output;
            }
        }
        if (end == End::kDoneAfterItsHost) {
            // Each step that the first left is told of; the second's own work is whole.
            EXPECT_TRUE(all_in) << report;
            const bool is_told =
                report.at("log").get<std::string>().find("did not come to an end") != std::string::npos;
            EXPECT_TRUE(status.state == TaskDone || is_told) << report;
        } else {
            EXPECT_EQ(status.state == TaskDone, all_in) << "done is only what has every output in";
            const bool done = end == End::kDone || (end == End::kDoneUnlessReplacing && !replaces);
            EXPECT_EQ(status.state, done ? TaskDone : TaskFailed) << report;
        }
        for (const auto& [id, file] : play->vault.Files()) EXPECT_FALSE(file.checked_out) << file.path;

        std::vector<std::wstring> vault_files;
        for (const auto& [id, file] : play->vault.Files()) vault_files.push_back(file.path);
        std::ranges::sort(vault_files);
        EXPECT_EQ(FilesBelow(play->vault.Root()), vault_files) << "a file beside the vault's";
    }

private:
    const sandbox::File& Before(const wchar_t* path) const {
        const auto found = std::ranges::find_if(
            files_before_, [&](const auto& entry) { return base::EqualsNoCase(entry.second.path, path); });
        return found->second;
    }

    void ExpectUnchanged(const sandbox::File& before) const {
        const sandbox::File* const now = play->vault.FindFile(before.path);
        ASSERT_TRUE(now) << before.path;
        EXPECT_EQ(now->id, before.id) << before.path;
        EXPECT_EQ(now->version, before.version) << before.path;
        EXPECT_FALSE(now->checked_out) << before.path;
        EXPECT_EQ(now->content, before.content) << before.path;
        EXPECT_EQ(base::ReadBytes(play->vault.LocalPath(before.path)), before.content) << before.path;
    }

    static void ExpectDelivered(const sandbox::File& output, const std::wstring& source) {
        EXPECT_FALSE(output.checked_out) << output.path;
        EXPECT_TRUE(base::Contains(base::Widen(output.content, CP_UTF8), source)) << output.content;
        const com::Variant* const project = output.Value(L"Project");
        EXPECT_EQ(project ? com::ToText(*project) : L"", source) << output.path;
        ASSERT_EQ(output.references.size(), 1u) << output.path;
        EXPECT_EQ(output.references[0].path, source) << output.path;
    }

    std::map<long, sandbox::File> files_before_;
};

TEST_P(TroubleSweep, LeavesEachVaultFileOrItsOwnSuccessor) {
    const auto [replaces, index] = GetParam();
    const Trouble& trouble = kTroubles[index];
    json scenario = json::parse(kTwoOutputsScenario);
    scenario["vault"]["denied"] = trouble.denied;
    scenario["task"]["variables"]["ReplaceOutput"] = replaces;
    Play(scenario.dump(), json{{"faults", trouble.faults}}.dump());
    if (trouble.host_ends_at != 0) {
        const bool ended = report.at("first").at("endedHost");
        EXPECT_EQ(ended, trouble.host_ends_at <= (replaces ? kCallsOfAReplacingRun : kCallsOfANewVersionRun))
            << "the sweep no longer ends the host at each vault call of the run";
    }
    ExpectSoundEnd(replaces, trouble.end);
}

std::string TroubleName(const testing::TestParamInfo<TroubleCase>& info) {
    const auto [replaces, index] = info.param;
    return kTroubles[index].name + (replaces ? "Replacing" : "NewVersion");
}

INSTANTIATE_TEST_SUITE_P(, TroubleSweep, testing::Combine(testing::Bool(), testing::Range<size_t>(0, kTroubles.size())),
                         TroubleName);

}  // namespace
