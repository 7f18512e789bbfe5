// Outputs that replace files of the vault: each file that is taken out is succeeded by its output or comes back, and
// nothing waits on anyone while it is out.
#include "platform/base/file.h"
#include "platform/base/handle.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "tests/e2e/two_outputs.h"
#include "tests/support/path_forms.h"
#include "tests/support/scenario.h"
#include "tests/support/small_macros.h"
#include "tests/support/temp_folder.h"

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

// Once the vault has made way for an output, another program keeps it from being put at its path: for that moment, or
// for the whole run.
class HeldOutputs : public ReplacingOutputs {
protected:
    // From the first call of the operation on, the output of the first replaced file that waits aside is held open.
    void HoldOutputAt(const char* operation, bool for_the_whole_run) {
        options.before_run = [=, this](sandbox::Play& stage) {
            stage.vault.calls.observer = [=, this, &vault = stage.vault, earlier = stage.vault.calls.observer,
                                          calls = 0](const sandbox::Call& call) mutable {
                if (earlier) earlier(call);
                if (!for_the_whole_run) lock.Reset();
                if (!call.Is(operation) || ++calls != 1) return;
                const std::wstring folder = base::ParentFolder(vault.LocalPath(held.path));
                for (const std::wstring& name : FilesBelow(folder)) {
                    const std::wstring path = base::JoinPath(folder, name);
                    const bool is_its_output = name.starts_with(L'~' + base::FileName(held.path)) &&
                                               name.ends_with(L".kept") && base::ReadBytes(path) != held.old_content;
                    if (!is_its_output) continue;
                    held_at = path;
                    lock.Reset(
                        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
                }
                ASSERT_TRUE(lock);
            };
        };
    }

    void LetGo() {
        play->vault.calls.observer = nullptr;
        lock.Reset();
    }

    // The log says where the output is that the other program still had.
    void ExpectHeldOutputTold() const {
        const std::wstring told = base::Format(L"The output file '%s' could not be put in its place. It is at '%s'.",
                                               play->vault.LocalPath(held.path), held_at);
        EXPECT_NE(Log().find(Narrow(told)), std::string::npos) << Log();
        EXPECT_TRUE(base::RemoveFile(held_at));
    }

    const Replaced& held = kReplaced[0];
    base::Handle lock;
    std::wstring held_at;
};

// The removed file is not left outside the vault: its output is tried at its path once more, and failing that the
// file's content goes back in at its path, and the log says which became of it.
class ReplacingOutputsHeld : public HeldOutputs, public testing::WithParamInterface<bool> {};

TEST_P(ReplacingOutputsHeld, GiveEachRemovedFileItsOutputOrItsContentBack) {
    const bool for_the_whole_run = GetParam();
    HoldOutputAt("IArxFolder::RemoveFile", for_the_whole_run);
    Play(kTwoOutputsScenario, kReplacing);
    LetGo();
    EXPECT_EQ(report["status"], 9) << report;

    for (const Replaced& replaced : kReplaced) {
        SCOPED_TRACE(Narrow(replaced.path));
        const sandbox::File* const now = play->vault.FindFile(replaced.path);
        ASSERT_TRUE(now) << report;
        EXPECT_FALSE(now->checked_out);
        EXPECT_EQ(base::ReadBytes(play->vault.LocalPath(replaced.path)), now->content);
        const bool is_back = &replaced == &held && for_the_whole_run;
        const wchar_t* const told =
            is_back ? L"The vault's file at '%s' was removed, and its output was not taken: the file's content is "
                      L"back in the vault at that path, as a new file."
                    : L"The vault's file at '%s' was removed, and its output took its place.";
        EXPECT_NE(Log().find(Narrow(base::Format(told, play->vault.LocalPath(replaced.path)))), std::string::npos)
            << Log();
        if (is_back) {
            EXPECT_EQ(now->content, replaced.old_content);
        } else {
            EXPECT_NE(now->content.find(Narrow(replaced.source)), std::string::npos) << now->content;
        }
    }
    if (for_the_whole_run) ExpectHeldOutputTold();
    ExpectOnlyTheVaultsFiles();
}

INSTANTIATE_TEST_SUITE_P(, ReplacingOutputsHeld, testing::Bool(), [](const testing::TestParamInfo<bool>& whole_run) {
    return whole_run.param ? "ForTheWholeRun" : "ForAMoment";
});

// The vault file that an output was to follow keeps its local copy, and the check-out that the run made for the output
// is named: nothing else would check the file in.
TEST_F(HeldOutputs, ANewVersionKeptFromItsPlaceIsNamedAsLeftCheckedOut) {
    HoldOutputAt("IArxFile::CheckOut", /*for_the_whole_run=*/true);
    Play(kTwoOutputsScenario);
    LetGo();
    EXPECT_EQ(report["status"], 9) << report;
    const sandbox::File& now = play->vault.FileAt(held.path);
    EXPECT_EQ(now.content, held.old_content);
    EXPECT_EQ(base::ReadBytes(play->vault.LocalPath(held.path)), now.content);
    EXPECT_TRUE(now.checked_out);
    const std::wstring told = base::Format(L"The file '%s' is left checked out.", play->vault.LocalPath(held.path));
    EXPECT_NE(Log().find(Narrow(told)), std::string::npos) << Log();
    const sandbox::File& other = play->vault.FileAt(kReplaced[1].path);
    EXPECT_FALSE(other.checked_out);
    EXPECT_NE(other.content.find(Narrow(kReplaced[1].source)), std::string::npos) << other.content;
    ExpectHeldOutputTold();
    ExpectOnlyTheVaultsFiles();
}

// Someone else adds a file at an output's path while the run adds its own, and the vault cannot then find it, for a
// moment or for the rest of the run: that output is told of once, as the vault holds a file there, and the outputs
// after it, which the vault took and keeps checked out, are named.
class ReplacingOutputsUnfound : public ReplacingOutputs, public testing::WithParamInterface<bool> {};

TEST_P(ReplacingOutputsUnfound, TheOutputsAfterOneWhoseIdsCannotBeFoundAreNamed) {
    const bool for_the_whole_run = GetParam();
    constexpr char kNewOutputs[] = R"text({"vault": {"files": [{"path": "A.kvpprt"}, {"path": "B.kvpasm"}]},
        "task": {"type": "convert", "variables": {"FileFormat": "Adobe PDF (*.pdf)",
            "OutputPath": "<VaultPath>\\PDF\\<Filename>", "ErrorLogPath": "Logs"}},
        "selection": ["A.kvpprt", "B.kvpasm"]})text";
    options.before_run = [for_the_whole_run](sandbox::Play& stage) {
        stage.vault.calls.observer = [&vault = stage.vault, earlier = stage.vault.calls.observer, for_the_whole_run,
                                      is_added = false](const sandbox::Call& call) mutable {
            if (earlier) earlier(call);
            if (!call.Is("IArxBatchAdd::Commit") || std::exchange(is_added, true)) return;
            vault.Add(L"PDF\\A.pdf");
            vault.calls.Fail(
                {.at = "IArxVault::FindFileByPath", .call = for_the_whole_run ? 0 : 1, .subject = L"PDF\\A.pdf"});
        };
    };
    Play(kNewOutputs);
    play->vault.calls.observer = nullptr;
    EXPECT_EQ(report["status"], 9) << report;
    const std::wstring unfound = play->vault.LocalPath(L"PDF\\A.pdf");
    const std::wstring unknown = base::Format(
        L"The vault holds a file at '%s' but could not tell which, so the output file saved there was "
        L"not checked in.",
        unfound);
    EXPECT_NE(Log().find(Narrow(unknown)), std::string::npos) << Log();
    EXPECT_EQ(Log().find(Narrow(base::Format(L"'%s' was not added", unfound))), std::string::npos) << Log();
    EXPECT_EQ(Log().find("Error adding a file to the vault."), std::string::npos) << "it names nothing: " << Log();
    const sandbox::File& taken = play->vault.FileAt(L"PDF\\B.pdf");
    EXPECT_NE(taken.content.find("B.kvpasm"), std::string::npos) << taken.content;
    if (taken.checked_out) {
        const std::wstring told =
            base::Format(L"The file '%s' is left checked out.", play->vault.LocalPath(L"PDF\\B.pdf"));
        EXPECT_NE(Log().find(Narrow(told)), std::string::npos) << Log();
    }
}

INSTANTIATE_TEST_SUITE_P(, ReplacingOutputsUnfound, testing::Bool(), [](const testing::TestParamInfo<bool>& whole_run) {
    return whole_run.param ? "ForTheWholeRun" : "ForAMoment";
});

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

class ReplacingOutputsAfterAnEndedHost : public ReplacingOutputs {
protected:
    void PlayEndingHost(const HostEnd& end) {
        json changes = json::parse(kReplacing);
        changes["faults"] = json::array({end.fault});
        Play(kTwoOutputsScenario, changes.dump());
        ASSERT_TRUE(report.at("first").at("endedHost")) << report;
    }

    // The next run has found what the host left, told of it, and put its own outputs in place.
    void ExpectFinished(const HostEnd& end) const {
        EXPECT_EQ(report["status"], 9) << report;
        for (const Replaced& replaced : kReplaced) {
            SCOPED_TRACE(Narrow(replaced.path));
            const std::wstring told =
                base::Format(base::Widen(end.told, CP_UTF8), play->vault.LocalPath(replaced.path));
            EXPECT_NE(Log().find(Narrow(told)), std::string::npos) << Log();
            const sandbox::File* const now = play->vault.FindFile(replaced.path);
            ASSERT_TRUE(now);
            EXPECT_FALSE(now->checked_out);
            EXPECT_NE(now->content.find(Narrow(replaced.source)), std::string::npos) << now->content;
        }
        ExpectOnlyTheVaultsFiles();
    }
};

class ReplacingOutputsAfter : public ReplacingOutputsAfterAnEndedHost, public testing::WithParamInterface<HostEnd> {};

TEST_P(ReplacingOutputsAfter, AHostThatEndedTheNextRunFinishesItsStepsAndSaysSo) {
    PlayEndingHost(GetParam());
    ExpectFinished(GetParam());
}

INSTANTIATE_TEST_SUITE_P(, ReplacingOutputsAfter, testing::ValuesIn(kHostEnds),
                         [](const testing::TestParamInfo<HostEnd>& end) { return std::string(end.param.name); });

namespace {

const HostEnd& kFilesOut = kHostEnds[1];

std::wstring RecordFolder() {
    const std::vector<std::wstring> records = FilesBelow(UnfinishedRunsFolder());
    return records.size() == 1 ? base::ParentFolder(base::JoinPath(UnfinishedRunsFolder(), records[0])) : L"";
}

// How the next run on the vault comes to the record that the host left.
struct RecordRoad {
    const char* name;
    void (*set)(sandbox::PlayOptions& options);
};

const RecordRoad kRecordRoads[] = {
    // The host knew the vault's root through another spelling.
    {"ThroughAnotherSpellingOfTheRoot",
     [](sandbox::PlayOptions& options) { options.first_host_root = ThroughSecondDrive; }},
    // An earlier version of the add-in kept it under the spelling of the root alone.
    {"UnderTheRootsSpelling",
     [](sandbox::PlayOptions& options) {
         options.before_second_run = [](sandbox::Play& stage) {
             unsigned long long hash = 14695981039346656037ull;
             for (const wchar_t c : base::ToUpper(stage.vault.Root())) hash = (hash ^ c) * 1099511628211ull;
             const std::wstring earlier = base::JoinPath(UnfinishedRunsFolder(), base::Format(L"%016llX", hash));
             const std::wstring folder = RecordFolder();
             ASSERT_FALSE(folder.empty());
             ASSERT_NE(folder, earlier);
             ASSERT_TRUE(MoveFileExW(folder.c_str(), earlier.c_str(), 0));
         };
     }},
};

class ReplacingOutputsFindTheRecord : public ReplacingOutputsAfterAnEndedHost,
                                      public testing::WithParamInterface<RecordRoad> {};

TEST_P(ReplacingOutputsFindTheRecord, OfAHostThatEnded) {
    GetParam().set(options);
    PlayEndingHost(kFilesOut);
    ExpectFinished(kFilesOut);
}

INSTANTIATE_TEST_SUITE_P(, ReplacingOutputsFindTheRecord, testing::ValuesIn(kRecordRoads),
                         [](const testing::TestParamInfo<RecordRoad>& road) { return std::string(road.param.name); });

// Another vault that has its root in the same folder leaves the record to the vault whose run left it, and with it
// all that the run set aside.
TEST_F(ReplacingOutputsAfterAnEndedHost, ARecordOfAnotherVaultIsLeftToIt) {
    leaves_steps = true;
    options.before_second_run = [](sandbox::Play& stage) { stage.vault.name = L"Another vault"; };
    PlayEndingHost(kFilesOut);
    EXPECT_EQ(Log().find("A run on this vault that did not come to an end"), std::string::npos) << Log();
    EXPECT_FALSE(RecordFolder().empty());
    const std::vector<std::wstring> local_files = FilesBelow(play->vault.Root());
    EXPECT_EQ(std::ranges::count_if(local_files, [](const std::wstring& path) { return path.ends_with(L".kept"); }), 2)
        << testing::PrintToString(local_files);
    base::RemoveFolder(UnfinishedRunsFolder());
}

// A record that the next run cannot read is no empty one: it stays, for a run that can, with all that it tells of.
TEST_F(ReplacingOutputsAfterAnEndedHost, ARecordThatCannotBeReadIsKept) {
    leaves_steps = true;
    base::Handle reader;
    std::wstring record;
    options.before_second_run = [&](sandbox::Play&) {
        const std::vector<std::wstring> records = FilesBelow(UnfinishedRunsFolder());
        ASSERT_EQ(records.size(), 1u);
        record = base::JoinPath(UnfinishedRunsFolder(), records[0]);
        // Another program reads it and lets it be renamed, but not read by anyone else.
        reader.Reset(CreateFileW(record.c_str(), GENERIC_READ, FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(reader);
    };
    PlayEndingHost(kFilesOut);
    reader.Reset();
    EXPECT_NE(Log().find("that could not be read. It is kept for a later run."), std::string::npos) << Log();
    EXPECT_EQ(report["status"], 9) << report;
    EXPECT_TRUE(base::PathExists(record));
    const std::vector<std::wstring> local_files = FilesBelow(play->vault.Root());
    EXPECT_EQ(std::ranges::count_if(local_files, [](const std::wstring& path) { return path.ends_with(L".kept"); }), 2)
        << testing::PrintToString(local_files);
    base::RemoveFolder(UnfinishedRunsFolder());
}

// Two runs that start at once on one vault: the one that takes the record first finishes it, and the other, which
// comes to it while the first is looking it over, finds it taken.
TEST_F(ReplacingOutputsAfterAnEndedHost, ARecordIsTakenOverByOneRunOnly) {
    std::vector<std::wstring> left;
    bool other_took_it = false;
    options.before_second_run = [&](sandbox::Play& stage) {
        for (const std::wstring& record : FilesBelow(UnfinishedRunsFolder())) {
            left.push_back(base::JoinPath(UnfinishedRunsFolder(), record));
        }
        ASSERT_FALSE(left.empty());
        stage.vault.calls.observer = [&, earlier = stage.vault.calls.observer](const sandbox::Call& call) {
            earlier(call);
            if (!call.Is("IArxVault::FindFileByPath") || call.subject != kReplaced[0].path) return;
            FILETIME created{}, unused{};
            GetProcessTimes(GetCurrentProcess(), &created, &unused, &unused, &unused);
            // The other run is of a process that runs, as this one.
            const std::wstring name = base::Format(L"%lu-%08lX%08lX-0.steps", GetCurrentProcessId(),
                                                   created.dwHighDateTime, created.dwLowDateTime);
            for (const std::wstring& record : std::exchange(left, {})) {
                const std::wstring taken = base::JoinPath(base::ParentFolder(record), name);
                other_took_it = MoveFileExW(record.c_str(), taken.c_str(), 0) || other_took_it;
            }
        };
    };
    PlayEndingHost(kFilesOut);
    EXPECT_FALSE(other_took_it);
    ExpectFinished(kFilesOut);
    if (other_took_it) base::RemoveFolder(UnfinishedRunsFolder());
}

}  // namespace
