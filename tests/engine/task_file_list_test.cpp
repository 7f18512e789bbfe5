#include <gmock/gmock.h>

#include "sandbox/vault/notice_server.h"
#include "tests/engine/task_file_list_fixture.h"

namespace {

using testing::HasSubstr;

class Sources : public TaskFileListFixture {
protected:
    Sources() {
        for (const wchar_t* path : {L"A\\Sub\\Deep.STEP", L"A\\Part.KVPPRT", L"A\\Notes.txt", L"Makefile"}) {
            vault.Put({.path = path, .version = 3});
        }
    }

    Texts Paths() const {
        Texts paths;
        for (const auto& source : sources) paths.push_back(vault.RelativePath(source->path));
        return paths;
    }
};

TEST_F(Sources, AFolderGivesItsFilesBeforeThoseOfItsSubFolders) {
    Begin({{L"A"}}, TaskType::Print);
    EXPECT_EQ(Paths(), (Texts{L"A\\Part.KVPPRT", L"A\\Notes.txt", L"A\\Sub\\Deep.STEP"}));

    Begin({{L"A"}}, TaskType::Convert);
    ASSERT_EQ(Paths(), (Texts{L"A\\Part.KVPPRT", L"A\\Sub\\Deep.STEP"}));
    EXPECT_TRUE(sources[0]->native);
    EXPECT_FALSE(sources[1]->native);
    EXPECT_EQ(sources[1]->document_id, vault.FileAt(L"A\\Sub\\Deep.STEP").id);
    EXPECT_EQ(sources[1]->folder_id, vault.FileAt(L"A\\Sub\\Deep.STEP").folder_id);
    EXPECT_EQ(sources[1]->version, 3);
}

TEST_F(Sources, ASelectedFileIsTakenAsNamedIfItHasAnExtension) {
    Begin({{L"Makefile"}, {L"A\\Notes.txt", L"", -1}, {L"A\\Part.KVPPRT", L"Long", 2}});
    ASSERT_EQ(Paths(), (Texts{L"A\\Notes.txt", L"A\\Part.KVPPRT"}));
    EXPECT_EQ(sources[0]->EffectiveVersion(), 3);
    EXPECT_EQ(sources[1]->EffectiveVersion(), 2);
    EXPECT_EQ(sources[1]->resolved_version, 3);
    EXPECT_EQ(sources[1]->configuration, L"Long");
    EXPECT_EQ(vault.FileAt(L"A\\Part.KVPPRT").local_version, 2);
}

TEST_F(Sources, ALaunchGetsNoFilesAndGoesByItsOwnTaskType) {
    Begin({}, TaskType::Convert);
    instance.variables[vars::kType] = 3;
    vault.calls.Fail({.at = "IArxVault::FindFolderByPath", .call = 1, .result = S_FALSE});
    list.BuildFileList(vault, instance, Select({{L"A\\Sub"}, {L"A"}}).Get(), sources, false);
    ASSERT_EQ(sources.size(), 3u);
    EXPECT_EQ(sources[0]->resolved_version, -1);
    EXPECT_EQ(vault.calls.Count("IArxVault::OpenUtility"), 0);
}

TEST_F(Sources, ReferencesAreGotAsTheTaskAsks) {
    const std::pair<sandbox::Values, const wchar_t*> cases[] = {
        {{}, L"0"},
        {{{vars::kSourceRefs, 5}}, L"1"},
        {{{vars::kSourceRefs, 2}, {vars::kReferenceVersionType, 0}}, L"0"},
        {{{vars::kReferenceVersionType, 0}}, L"1"},
        {{{vars::kReferenceVersionType, 1}}, L"0"},
    };
    for (const auto& [variables, as_built] : cases) {
        Begin({});
        instance.variables = variables;
        list.BuildFileList(vault, instance, nullptr, sources, true);
        EXPECT_EQ(vault.calls.Subjects("IArxReferenceListing::Prepare"), Texts{as_built});
    }
}

TEST_F(Sources, NoFailingCallPassesForAShorterList) {
    Begin({});
    const auto build = [&] { list.BuildFileList(vault, instance, Select({{L"A"}}).Get(), sources, true); };
    build();
    const size_t all = sources.size();
    for (int call = vault.calls.Count(sandbox::kAnyVaultOperation); call > 0; --call) {
        sources.clear();
        vault.calls.Clear();
        vault.calls.Fail({.at = sandbox::kAnyVaultOperation, .call = call});
        // Or the file is there: the vault gave its copy when asked for it alone, or it is marked as refused.
        const HRESULT built = com::Attempt(build);
        EXPECT_TRUE(built == E_FAIL || (built == S_OK && sources.size() == all)) << "call " << call;
    }
}

TEST(FileTypes, OnlyConvertAndPrintTasksRefuseAType) {
    EXPECT_TRUE(IsKnownFileType(L"a.b.XMT_bin", TaskType::Print));
    EXPECT_FALSE(IsKnownFileType(L"a.prt.bak", TaskType::Print));
    EXPECT_TRUE(IsKnownFileType(L"a.prt.bak", TaskType::ExecuteScript));
}

class Outputs : public TaskFileListFixture {
protected:
    const sandbox::File& part = vault.Put({.path = L"Part.kvpprt", .version = 2});
    const long old_id = vault.Put({.path = L"Old.pdf", .version = 4, .content = "old"}).id;
};

TEST_F(Outputs, AStrayLocalFileMakesWayForANewOutput) {
    const sandbox::NoticeServer client;
    SetFileAttributesW(WriteLocal(L"New.pdf").c_str(), FILE_ATTRIBUTE_READONLY);
    Begin({{part.path}});
    Save(L"New.pdf");
    EXPECT_EQ(client.Paths(), Texts(3, Local(L"New.pdf")));
    EXPECT_EQ(Finish(), S_OK);
    EXPECT_TRUE(Arrived(L"New.pdf"));
    EXPECT_EQ(vault.FileAt(L"New.pdf").comment, L"KORVANE Task Add-in");
    EXPECT_EQ(Log(), "");
}

TEST_F(Outputs, AVaultFileGetsANewVersionWhetherOrNotItWasCheckedOut) {
    const sandbox::NoticeServer client;
    for (const long version : {5, 6}) {
        if (version == 6) vault.CheckOut(old_id);
        Begin({{part.path}});
        Save(L"Old.pdf");
        EXPECT_EQ(Finish(), S_OK);
        EXPECT_TRUE(Arrived(L"Old.pdf"));
        EXPECT_EQ(vault.FileOf(old_id).version, version);
    }
    EXPECT_EQ(client.Paths(), Texts{});
    EXPECT_EQ(Log(), "");
}

TEST_F(Outputs, ReplacingRemovesTheVaultFileButNeverASource) {
    const sandbox::NoticeServer client;
    Begin({{part.path}}, TaskType::Convert, true);
    instance.variables[vars::kRefToSource] = true;
    Save(L"Old.pdf");
    Save(L"PART.kvpprt");
    EXPECT_EQ(client.Paths(), Texts()) << "the vault's file is there until the output is in";
    EXPECT_EQ(Finish(), S_OK);
    EXPECT_EQ(client.Paths(), Texts(4, Local(L"Old.pdf")));
    EXPECT_TRUE(Arrived(L"Old.pdf"));
    EXPECT_EQ(vault.FileAt(L"Old.pdf").version, 1);
    EXPECT_EQ(vault.FileAt(L"Part.kvpprt").version, 3);
    EXPECT_TRUE(vault.FileAt(L"Part.kvpprt").references.empty());
}

TEST_F(Outputs, APathIsOneOutputHoweverItIsSpelt) {
    Begin({{part.path}});
    list.AddRelatedEntry(Local(L"New.pdf"), L"", L"Plotter");
    list.PrepareOutputPath(L"", L"");
    for (const std::wstring& path : {temp / L"Else\\..\\Vault/New.pdf", Local(L"NEW.PDF")}) {
        list.PrepareOutputPath(path, L"");
        if (!base::PathExists(path)) WriteLocal(L"New.pdf", "new");
    }
    EXPECT_EQ(list.Records().size(), 2u);
    EXPECT_EQ(Finish(), S_OK);
    EXPECT_TRUE(Arrived(L"New.pdf"));
    EXPECT_EQ(Log(), "") << "one output, saved twice";
}

TEST_F(Outputs, OnlyWhatLiesUnderTheRootIsAddedAndReported) {
    Begin({{part.path}});
    Save(temp / L"Vault2\\Beside.pdf");
    Save(L"Old.pdf");
    list.PrepareOutputPath(Local(L"Never written.pdf"), L"");
    EXPECT_EQ(Finish(), S_OK);
    EXPECT_THAT(Log(), HasSubstr("Never written.pdf' was not saved."));
    EXPECT_EQ(list.CountExistingOutputs(false, true), 2);
    EXPECT_EQ(list.CountExistingOutputs(false, false), 1);

    std::vector<TaskResultRecord> results;
    EXPECT_EQ(list.CollectOutputIds(results, true), S_OK);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(std::tuple(results[0].document_id, results[0].kind, results[0].folder_id, results[0].version),
              std::tuple(old_id, 1, part.folder_id, 5));
}

TEST_F(Outputs, AFailingLookUpCostsNobodyTheirWork) {
    vault.CheckOut(old_id);
    WriteLocal(L"Old.pdf", "work");
    Begin({{part.path}});
    vault.calls.Fail({.at = "IArxVault::FindFileByPath"});
    list.PrepareOutputPath(Local(L"Old.pdf"), L"");
    Save(temp / L"Outside.pdf");
    EXPECT_EQ(base::ReadBytes(Local(L"Old.pdf")), "work");
    EXPECT_EQ(list.CountExistingOutputs(false, true), 1);
    EXPECT_EQ(Finish(), S_OK);
    EXPECT_THAT(Log(), HasSubstr("Old.pdf"));
}

TEST_F(Outputs, AVaultFileThatWasNotSavedOverIsAFailure) {
    instance.variables[vars::kFileCardData] = L"Note;8;fresh\n";
    vault.DefineVariable(L"Note");
    Begin({{part.path}});
    list.PrepareOutputPath(Local(L"Old.pdf"), L"");
    EXPECT_EQ(Finish(), S_OK);
    EXPECT_THAT(Log(), HasSubstr("Old.pdf' was not saved."));
    EXPECT_FALSE(vault.FileOf(old_id).checked_out);
    EXPECT_EQ(CardText(L"Old.pdf", L"Note"), std::nullopt);

    instance.variables.erase(vars::kErrorLogPath);
    Begin({{part.path}}, TaskType::Convert, true);
    list.PrepareOutputPath(Local(L"Old.pdf"), L"");
    EXPECT_TRUE(FAILED(Finish()));
}

TEST_F(Outputs, AccessToASettingsFileIsTheVaultsToRefuse) {
    for (const wchar_t* path : {L"Hidden\\Map", L"Locked\\Map", L"Open\\Map"}) vault.Put({.path = path});
    vault.Deny(sandbox::Right::kSee, L"Hidden");
    vault.Deny(sandbox::Right::kRead, L"Locked");
    Begin({});
    const std::pair<std::wstring, bool> cases[] = {
        {L"Hidden\\Map", false}, {L"Locked\\Map", false}, {L"Open\\Map", true}, {L"Missing", true}};
    for (const auto& [name, allowed] : cases) {
        std::wstring path = L"<VaultPath>\\" + name;
        EXPECT_EQ(list.CheckVaultPath(path), allowed) << name;
        EXPECT_EQ(path, Local(name));
    }
    vault.calls.Fail({.at = "IArxFolder::HasFilePermission"});
    std::wstring path = Local(L"Open\\Map");
    EXPECT_FALSE(list.CheckVaultPath(path));
}

}  // namespace
