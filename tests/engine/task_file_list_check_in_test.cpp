#include <gmock/gmock.h>

#include "engine/check_in_callback.h"
#include "engine/date_format.h"
#include "platform/com/get.h"
#include "tests/engine/task_file_list_fixture.h"

namespace {

using sandbox::kAnyVaultOperation;
using testing::HasSubstr;
using testing::StartsWith;

class CheckIn : public TaskFileListFixture {
protected:
    CheckIn() {
        vault.Put({.path = L"Parts\\Part.kvpprt",
                   .version = 2,
                   .revision = L"A",
                   .state = L"Approved",
                   .card = {{L"@", {{L"Project", L"P-17"}, {L"Title", L"Any"}}},
                            {L"Long", {{L"Project", L""}, {L"Title", L"Long part"}}}}});
        instance.variables[vars::kFileCardData] = L"Project;100;Project\n";
        instance.variables[vars::kRefToSource] = true;
    }

    // A run with one new and one existing output, in a folder of their own and with a log of its own.
    HRESULT Run(const sandbox::Fault& fault, bool replace_outputs = false) {
        folder_ = std::to_wstring(++runs_);
        instance.id = folder_;
        vault.calls.Clear();
        vault.Put({.path = folder_ + L"\\Old.pdf"});
        Begin({{L"Parts\\Part.kvpprt"}}, TaskType::Convert, replace_outputs);
        vault.calls.Fail(fault);
        Save(folder_ + L"\\New.pdf");
        Save(folder_ + L"\\Old.pdf");
        return Finish();
    }

    bool IsComplete(const std::wstring& name) const {
        const std::wstring path = folder_ + L'\\' + name;
        return Arrived(path) && CardText(path, L"Project") == L"P-17" && vault.FileAt(path).references.size() == 1;
    }

    std::wstring folder_;
    int runs_ = 0;
};

TEST_F(CheckIn, EveryFailingCallIsLoggedOrElseReturned) {
    for (const bool replace_outputs : {false, true}) {
        ASSERT_EQ(Run({.at = "nothing"}, replace_outputs), S_OK);
        ASSERT_TRUE(IsComplete(L"New.pdf") && IsComplete(L"Old.pdf"));
        ASSERT_EQ(Log(), "");

        for (int call = vault.calls.Count(kAnyVaultOperation); call > 0; --call) {
            const sandbox::Fault fault{.at = kAnyVaultOperation, .call = call, .result = E_ACCESSDENIED};
            instance.variables.erase(vars::kErrorLogPath);
            EXPECT_EQ(Run(fault, replace_outputs), E_ACCESSDENIED) << "call " << call;
            instance.variables[vars::kErrorLogPath] = L"Logs";
            EXPECT_EQ(Run(fault, replace_outputs), S_OK) << "call " << call;
            EXPECT_THAT(Log(), HasSubstr("0x80070005")) << "call " << call;
        }
    }
}

TEST_F(CheckIn, TheLogNamesTheStepThatFailed) {
    const char* const kOpen = "IArxVault::OpenUtility";
    const struct {
        sandbox::Fault fault;
        std::string entry;
        bool checks_in = false;
    } cases[] = {
        {{.at = kOpen, .subject = L"16"}, "Creating ArxUtil_BatchAdd interface."},
        {{.at = "IArxBatchAdd::AddFile"}, "Adding file '"},
        {{.at = "IArxBatchAdd::Commit"}, "Adding files to the vault. No permission"},
        {{.at = "IArxBatchCardUpdate::Commit"}, "Error creating references from source to destination file."},
        {{.at = "IArxTaskInstance::ReadValue", .subject = vars::kRefToSource}, "Error creating references"},
        {{.at = kOpen, .subject = L"6"}, "Checking in all checked out docs."},
        {{.at = "IArxBatchCheckIn::Run"}, "Unlocking files."},
        // Calls that succeed and do nothing.
        {{.at = "IArxBatchAdd::Commit", .result = S_OK}, "Adding file '", true},
        {{.at = "IArxReferenceBuilder::Prepare", .result = S_OK}, "Error creating references", true},
    };
    for (const auto& [fault, entry, checks_in] : cases) {
        EXPECT_EQ(Run(fault), S_OK) << fault.at;
        EXPECT_THAT(Log(), StartsWith("An error occured: " + entry)) << fault.at;
        EXPECT_EQ(Arrived(folder_ + L"\\Old.pdf"), checks_in) << fault.at;
    }
}

TEST_F(CheckIn, ARefusedFileDoesNotHoldUpTheOthers) {
    vault.Deny(sandbox::Right::kAdd, L"Denied.pdf");
    Begin({{L"Parts\\Part.kvpprt"}});
    vault.calls.Fail({.at = "IArxBatchAdd::AddFile", .subject = L"Refused.pdf"});
    for (const wchar_t* path : {L"Refused.pdf", L"Denied.pdf", L"Taken.pdf", L"Fine.pdf"}) Save(path);
    vault.Add(L"Taken.pdf");

    EXPECT_EQ(Finish(), S_OK);
    EXPECT_TRUE(Arrived(L"Fine.pdf"));
    EXPECT_TRUE(Arrived(L"Taken.pdf"));
    EXPECT_EQ(CardText(L"Taken.pdf", L"Project"), L"P-17");
    EXPECT_THAT(Log(), HasSubstr("Refused.pdf' from path."));
    EXPECT_THAT(Log(), HasSubstr("Error adding a file to the vault.\r\n\tE_ARX_NO_PERMISSION"));
}

TEST_F(CheckIn, CardValuesComeFromTheVersionThatWasConverted) {
    vault.Put({.path = L"Parts\\Part.kvpprt", .revision = L"B", .state = L"Editing"});
    const std::pair<std::wstring, std::optional<std::wstring>> cases[] = {
        {L"1;", Local(L"Parts\\Part.kvpprt")},
        {L"2;", Local(L"Parts")},
        {L"3;", L"Long"},
        {L"4;", L"A"},
        {L"5;", L"2"},
        {L"6;", L"Approved"},
        {L"8;a;b", L"a;b"},
        {L"100;Title", L"Long part"},
        {L"100;Project", L"P-17"},
        {L"100;When", std::nullopt},
        {L"9;x", std::nullopt},
    };
    std::wstring rules = L"When;7;\n";
    vault.DefineVariable(L"When");
    for (size_t i = 0; i < std::size(cases); ++i) {
        vault.DefineVariable(std::to_wstring(i));
        rules += std::to_wstring(i) + L';' + cases[i].first + L'\n';
    }
    instance.variables[vars::kFileCardData] = rules;
    Begin({{L"Parts\\Part.kvpprt", L"", 2}});
    Save(L"Out.pdf", L"Long");

    EXPECT_EQ(Finish(), S_OK);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(CardText(L"Out.pdf", std::to_wstring(i)), cases[i].second) << cases[i].first;
    }
    const VARIANT& when = com::Require(vault.FileAt(L"Out.pdf").Value(L"When"));
    EXPECT_EQ(when.vt, VT_DATE);
    EXPECT_NEAR(when.date, LocalNow(), 0.1);
}

TEST_F(CheckIn, EachOutputIsDescribedByItsOwnSource) {
    vault.Put({.path = L"Bought.step",
               .version = 7,
               .card = {{L"@", {{L"Project", L"P-9"}}}, {L"Default", {{L"Project", L"Not asked for"}}}}});
    instance.variables[vars::kFileCardData] = L"Project;100;Project\nTitle;5;\n";
    Begin({{L"Parts\\Part.kvpprt"}, {L"Bought.step", L"", 0}});
    Save(L"Part.pdf");
    list.SetCurrentSource(sources[1]);
    Save(L"Bought.pdf");

    EXPECT_EQ(Finish(), S_OK);
    EXPECT_EQ(CardText(L"Part.pdf", L"Project"), L"P-17");
    EXPECT_EQ(CardText(L"Bought.pdf", L"Project"), L"P-9");
    EXPECT_EQ(CardText(L"Bought.pdf", L"Title"), L"7");
    EXPECT_EQ(vault.FileAt(L"Part.pdf").references.at(0).path, L"Parts\\Part.kvpprt");
    EXPECT_EQ(vault.FileAt(L"Bought.pdf").references.at(0).path, L"Bought.step");
}

TEST_F(CheckIn, OnlyAConvertedFileWithASourceIsDescribed) {
    for (const TaskType type : {TaskType::ExecuteScript, TaskType::Convert}) {
        Begin({{L"Parts\\Part.kvpprt"}}, type);
        if (type == TaskType::Convert) sources.clear();
        Save(L"Out.pdf");
        EXPECT_EQ(Finish(), S_OK);
        EXPECT_TRUE(Arrived(L"Out.pdf"));
        EXPECT_TRUE(vault.FileAt(L"Out.pdf").card.empty());
        EXPECT_TRUE(vault.FileAt(L"Out.pdf").references.empty());
        EXPECT_EQ(Log(), "");
    }
}

TEST_F(CheckIn, TheLogIsAddedOnceAndThenGetsNewVersions) {
    for (const long version : {1, 2}) {
        Begin({});
        const std::wstring path = builder.GetLogPath();
        EXPECT_FALSE(list.LogFileExists());
        if (version == 1) {
            EXPECT_EQ(list.AddAndCheckInFile(path), S_FALSE);
        }
        list.LockExistingVaultFile(path);
        EXPECT_TRUE(builder.AppendLog(L"x"));
        EXPECT_EQ(list.AddAndCheckInFile(path), S_OK);
        EXPECT_TRUE(list.LogFileExists());
        EXPECT_EQ(vault.FileAt(path).content, version == 1 ? "x\r\n" : "x\r\nx\r\n");
        EXPECT_FALSE(vault.FileAt(path).checked_out);

        std::vector<TaskResultRecord> results;
        list.CollectOutputIds(results, false);
        list.CollectOutputIds(results, true);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].version, version);
    }
}

TEST_F(CheckIn, ALogThatIsNotAddedIsAFailure) {
    Begin({});
    builder.AppendLog(L"x");
    vault.Deny(sandbox::Right::kAdd, L"Logs");
    EXPECT_EQ(list.AddAndCheckInFile(builder.GetLogPath()), kArxNoPermission);
    vault.calls.Fail({.at = "IArxBatchAdd::Commit", .result = S_OK});
    EXPECT_EQ(list.AddAndCheckInFile(builder.GetLogPath()), E_UNEXPECTED);
}

TEST(CheckInCallback, DeclinesTwoKindsOfPrompt) {
    const auto callback = com::As<IArxUnlockOpCallback>(MakeRef<CheckInCallback>());
    std::vector<long> answers;
    for (long kind = 2; kind <= 6; ++kind) {
        answers.push_back(com::Get(*callback, &IArxUnlockOpCallback::AnswerPrompt, kind, 0, 0, nullptr, 0));
    }
    EXPECT_EQ(answers, (std::vector<long>{-1, 0, -1, 0, -1}));
}

}  // namespace
