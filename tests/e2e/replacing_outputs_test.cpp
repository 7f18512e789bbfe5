// Outputs that replace files of the vault: each file that is taken out is succeeded by its output or comes back, and
// nothing waits on anyone while it is out.
#include "platform/base/file.h"
#include "platform/base/path.h"
#include "tests/e2e/two_outputs.h"
#include "tests/support/scenario.h"
#include "tests/support/small_macros.h"

namespace {

using nlohmann::json;

constexpr char kReplacing[] = R"({"task": {"variables": {"ReplaceOutput": true}}})";

constexpr struct Replaced {
    const wchar_t* path;
    const char* old_content;
    const wchar_t* source;
} kReplaced[] = {{L"PDF\\A.pdf", "old A", L"A.kvpprt"}, {L"PDF\\B.pdf", "old B", L"B.kvpasm"}};

class ReplacingOutputs : public ScenarioTest {
protected:
    ReplacingOutputs() { options.with_setup = options.with_launch = options.with_details = false; }

    std::string Log() const { return report.at("log"); }

    static std::string Narrow(const std::wstring& text) { return base::Narrow(text, CP_UTF8); }

    // Nothing that waited aside is left.
    void ExpectOnlyTheVaultsFiles() const {
        std::vector<std::wstring> vault_files;
        for (const auto& [id, file] : play->vault.Files()) vault_files.push_back(file.path);
        std::ranges::sort(vault_files);
        EXPECT_EQ(FilesBelow(play->vault.Root()), vault_files) << "a file beside the vault's";
    }
};

TEST_F(ReplacingOutputs, SendNoNoticeWhileAVaultFileIsOut) {
    std::vector<std::wstring> out_of_the_vault;
    options.before_run = [&](sandbox::Play& stage) {
        stage.notices.on_notice = [&out_of_the_vault, &vault = stage.vault](const std::wstring& path) {
            if (!vault.FindFile(path)) out_of_the_vault.push_back(vault.RelativePath(path));
        };
    };
    Play(kTwoOutputsScenario, kReplacing);
    play->notices.on_notice = nullptr;
    EXPECT_EQ(report["status"], 7) << report;
    EXPECT_EQ(play->notices.Paths().size(), 8u);
    EXPECT_EQ(out_of_the_vault, std::vector<std::wstring>());
}

// The batch-add's commits: the try of the replacing outputs, the add once the old files are out, each output again on
// its own, and each old file's content on its own.
enum class Becomes { kItsOutput, kItsOldContent, kCheckedOutOutput };

struct AddTrouble {
    const char* name;
    json faults;
    Becomes becomes;
    const char* told;  // Of each replaced file.
};

const AddTrouble kAddTroubles[] = {
    {"TheAddCannotBegin",
     {{{"at", "IArxVault::OpenUtility"}, {"subject", "16"}, {"call", 2}, {"do", "fail"}}},
     Becomes::kItsOutput,
     "The vault's file at '%s' was removed, and its output took its place."},
    {"TheAddFails",
     {{{"at", "IArxBatchAdd::Commit"}, {"call", 2}, {"do", "fail"}}},
     Becomes::kItsOutput,
     "The vault's file at '%s' was removed, and its output took its place."},
    {"EveryAddOfTheOutputsFails",
     {{{"at", "IArxBatchAdd::Commit"}, {"call", 2}, {"do", "fail"}},
      {{"at", "IArxBatchAdd::Commit"}, {"call", 3}, {"do", "fail"}},
      {{"at", "IArxBatchAdd::Commit"}, {"call", 4}, {"do", "fail"}}},
     Becomes::kItsOldContent,
     "The vault's file at '%s' was removed, and its output was not taken: the file's content is back in the vault at "
     "that path, as a new file."},
    {"TheCardValuesFail",
     {{{"at", "IArxBatchCardUpdate::Commit"}, {"do", "fail"}}},
     Becomes::kCheckedOutOutput,
     "The file '%s' is left checked out."},
    {"TheCheckInFails",
     {{{"at", "IArxBatchCheckIn::Run"}, {"call", 1}, {"do", "fail"}}},
     Becomes::kCheckedOutOutput,
     "The file '%s' is left checked out."},
};

class ReplacingOutputsIn : public ReplacingOutputs, public testing::WithParamInterface<AddTrouble> {};

TEST_P(ReplacingOutputsIn, EachRemovedFileIsSucceededOrComesBackAndIsNamed) {
    json changes = json::parse(kReplacing);
    changes["faults"] = GetParam().faults;
    Play(kTwoOutputsScenario, changes.dump());
    EXPECT_EQ(report["status"], 9) << report;
    for (const Replaced& replaced : kReplaced) {
        SCOPED_TRACE(Narrow(replaced.path));
        const sandbox::File* const now = play->vault.FindFile(replaced.path);
        ASSERT_TRUE(now) << report;
        EXPECT_EQ(now->version, 1);
        const std::optional<std::string> local_copy = base::ReadBytes(play->vault.LocalPath(replaced.path));
        const std::wstring told =
            base::Format(base::Widen(GetParam().told, CP_UTF8), play->vault.LocalPath(replaced.path));
        EXPECT_NE(Log().find(Narrow(told)), std::string::npos) << Log();
        switch (GetParam().becomes) {
            case Becomes::kItsOutput:
                EXPECT_FALSE(now->checked_out);
                EXPECT_EQ(local_copy, now->content);
                EXPECT_NE(now->content.find(Narrow(replaced.source)), std::string::npos) << now->content;
                ASSERT_EQ(now->references.size(), 1u);
                EXPECT_EQ(now->references[0].path, replaced.source);
                break;
            case Becomes::kItsOldContent:
                EXPECT_FALSE(now->checked_out);
                EXPECT_EQ(local_copy, now->content);
                EXPECT_EQ(now->content, replaced.old_content);
                EXPECT_TRUE(now->references.empty());
                break;
            case Becomes::kCheckedOutOutput:
                EXPECT_TRUE(now->checked_out);
                EXPECT_NE(local_copy.value_or("").find(Narrow(replaced.source)), std::string::npos);
                break;
        }
    }
    ExpectOnlyTheVaultsFiles();
}

INSTANTIATE_TEST_SUITE_P(, ReplacingOutputsIn, testing::ValuesIn(kAddTroubles),
                         [](const testing::TestParamInfo<AddTrouble>& trouble) {
                             return std::string(trouble.param.name);
                         });

}  // namespace

// A script that saves its source over itself has that file checked out from the start; whatever stops the check-in
// before it comes, the log names the file.
TEST_F(ReplacingOutputs, AFileLeftCheckedOutIsNamedWhateverStopsTheCheckIn) {
    const json script_task{
        {"vault", {{"files", {{{"path", "P.kvpprt"}}}}}},
        {"task",
         {{"type", "script"},
          {"variables", {{"ErrorLogPath", "Logs"}}},
          {"script", Narrow(MacroWith(L"<Filepath>", L"Save \"<Filepath>\"\nSave \"<Filepath>.pdf\""))}}},
        {"selection", {"P.kvpprt"}}};
    const json stops[] = {
        {{"at", "IArxVault::OpenUtility"}, {"subject", "16"}, {"call", 1}, {"do", "fail"}},
        {{"at", "IArxBatchAdd::AddFile"}, {"call", 1}, {"do", "fail"}},
        {{"at", "IArxBatchAdd::Commit"}, {"call", 1}, {"do", "fail"}},
        {{"at", "IArxBatchCheckIn::Run"}, {"call", 1}, {"do", "fail"}},
    };
    for (const json& stop : stops) {
        SCOPED_TRACE(stop.dump());
        Play(script_task.dump(), json{{"faults", {stop}}}.dump());
        EXPECT_EQ(report["status"], 9) << report;
        ASSERT_TRUE(play->vault.FileAt(L"P.kvpprt").checked_out) << report;
        const std::wstring told =
            base::Format(L"The file '%s' is left checked out.", play->vault.LocalPath(L"P.kvpprt"));
        EXPECT_NE(Log().find(Narrow(told)), std::string::npos) << Log();
    }
}

// A host that ends at a vault call, and what the next run on the vault finds of each replaced file and does with it.
struct HostEnd {
    const char* name;
    json fault;
    const char* told;
};

const HostEnd kHostEnds[] = {
    {"BeforeAnyRemoval",
     {{"at", "IArxFolder::RemoveFile"}, {"call", 1}, {"do", "die"}},
     "A run on this vault that did not come to an end had set aside what lay at '%s'. It is back in its place."},
    {"WhileTheFilesAreOut",
     {{"at", "IArxBatchAdd::Commit"}, {"call", 2}, {"do", "die"}},
     "A run on this vault that did not come to an end had removed the vault's file at '%s' before its output was in. "
     "The file's content is back in the vault at that path, as a new file."},
};

class ReplacingOutputsAfter : public ReplacingOutputs, public testing::WithParamInterface<HostEnd> {};

TEST_P(ReplacingOutputsAfter, AHostThatEndedTheNextRunFinishesItsStepsAndSaysSo) {
    json changes = json::parse(kReplacing);
    changes["faults"] = json::array({GetParam().fault});
    Play(kTwoOutputsScenario, changes.dump());
    ASSERT_TRUE(report.at("first").at("endedHost")) << report;
    EXPECT_EQ(report["status"], 9) << report;
    for (const Replaced& replaced : kReplaced) {
        SCOPED_TRACE(Narrow(replaced.path));
        const std::wstring told =
            base::Format(base::Widen(GetParam().told, CP_UTF8), play->vault.LocalPath(replaced.path));
        EXPECT_NE(Log().find(Narrow(told)), std::string::npos) << Log();
        // The second run's own output has taken the place of what came back.
        const sandbox::File* const now = play->vault.FindFile(replaced.path);
        ASSERT_TRUE(now);
        EXPECT_FALSE(now->checked_out);
        EXPECT_NE(now->content.find(Narrow(replaced.source)), std::string::npos) << now->content;
    }
    ExpectOnlyTheVaultsFiles();
}

INSTANTIATE_TEST_SUITE_P(, ReplacingOutputsAfter, testing::ValuesIn(kHostEnds),
                         [](const testing::TestParamInfo<HostEnd>& end) { return std::string(end.param.name); });
