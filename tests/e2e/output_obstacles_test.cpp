// What may lie at an output's path that no output can take the place of, and what the run does when it cannot make
// way: the application writes nothing there, and the run names the output and says why.
#include <functional>

#include <gmock/gmock.h>

#include "common/task_vars.h"
#include "platform/base/file.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "tests/e2e/run_fixture.h"

namespace {

using testing::HasSubstr;

class OutputObstacles : public RunFixture {
protected:
    OutputObstacles() {
        UseBuiltDll();
        instance.variables[vars::kType] = static_cast<long>(TaskType::ExecuteScript);
        selection.resize(1);
    }

    void SaveTo(const std::wstring& path) { SetMacro(L"Save \"" + path + L'"'); }

    std::string LogText(const std::wstring& log_file) const {
        const sandbox::File* const log = vault.FindFile(log_file);
        return log ? log->content : "";
    }

    // The run fails, with the reason in its log, and leaves every vault file as it was, its local copy too, and no
    // step for a later run to finish.
    void ExpectRefused(const std::string& reason, const std::wstring& log_file) const {
        EXPECT_EQ(LastStatus().state, TaskFailed);
        EXPECT_THAT(LogText(log_file), HasSubstr(reason));
        for (const auto& [id, before] : files_before) {
            const sandbox::File* const file = vault.FindFile(before.path);
            ASSERT_TRUE(file) << base::Narrow(before.path, CP_UTF8) << " is gone";
            EXPECT_EQ(file->id, before.id);
            EXPECT_EQ(file->version, before.version);
            EXPECT_EQ(file->checked_out, before.checked_out);
            EXPECT_EQ(base::ReadBytes(vault.LocalPath(file->path)), before.content)
                << base::Narrow(file->path, CP_UTF8);
        }
        for (const std::wstring& path : FilesBelow(vault.Root())) {
            EXPECT_FALSE(base::FileName(path).ends_with(L".kept")) << base::Narrow(path, CP_UTF8);
        }
        EXPECT_EQ(FilesBelow(UnfinishedRunsFolder()), std::vector<std::wstring>()) << "the run left steps unfinished";
    }

    // The run fails, and its log names the new output at the path, which is not in the vault.
    void ExpectLeftOutside(const std::wstring& path, const std::wstring& text) const {
        EXPECT_EQ(LastStatus().state, TaskFailed);
        EXPECT_THAT(LogText(LogFile()), HasSubstr(base::Narrow(base::Format(text, vault.LocalPath(path)), CP_UTF8)));
        EXPECT_EQ(vault.FindFile(path), nullptr);
    }

    void Remember() { files_before = vault.Files(); }

    std::map<long, sandbox::File> files_before;
};

// A folder of the vault at the path, whichever way the script spells it, stays with every file in it.
TEST_F(OutputObstacles, AFolderAtTheOutputsPathRefusesIt) {
    const struct {
        const wchar_t* held;  // A vault file in the folder.
        const wchar_t* save;
        const char* named;  // The folder, as the log names it below the vault root.
    } cases[] = {
        {L"Out\\A.pdf\\Notes.txt", L"<VaultPath>\\Out\\A.pdf", "\\Out\\A.pdf'"},
        {L"Out\\B.pdf\\Deep\\Notes.txt", L"<VaultPath>/OUT//b.PDF", "\\OUT\\b.PDF'"},
        {L"a.kvpprt.jpg\\Notes.txt", L"<Filepath>.jpg", "\\a.kvpprt.jpg'"},
    };
    for (const bool replaces : {false, true}) {
        instance.variables[vars::kReplaceOutput] = replaces;
        for (const auto& [held, save, named] : cases) {
            SCOPED_TRACE(testing::Message() << base::Narrow(save, CP_UTF8) << (replaces ? " replacing" : ""));
            if (!vault.FindFile(held)) vault.Put({.path = held, .content = "notes"});
            Remember();
            SaveTo(save);

            EXPECT_EQ(Run(), S_OK);
            ExpectRefused(std::string("because the folder '") + base::Narrow(vault.Root(), CP_UTF8) + named +
                              " lies at that path. Nothing in it was moved.",
                          LogFile());
            if (const sandbox::File* const log = vault.FindFile(LogFile())) vault.Remove(log->id, true);
        }
    }
}

// A vault file that its user has checked out has a writable local copy, which is their work.
TEST_F(OutputObstacles, APreparationThatFailsStopsTheSaveAndSaysWhy) {
    const std::wstring long_name = std::wstring(248, L'n') + L".pdf";  // Too long to take a suffix.
    const struct {
        const wchar_t* folder;
        std::wstring name;
        std::function<void(sandbox::Vault&)> trouble;
        const char* reason;
    } cases[] = {
        {L"Long", long_name, [](sandbox::Vault&) {}, "because what lies at that path could not be moved aside."},
        {L"Failing", L"a.pdf",
         [](sandbox::Vault& at) { at.calls.Fail({.at = "IArxVault::FindFileByPath", .subject = L"Failing\\a.pdf"}); },
         "because the vault could not tell what it holds at that path."},
        {L"Hidden", L"a.pdf", [](sandbox::Vault& at) { at.Deny(sandbox::Right::kSee, L"Hidden"); },
         "because the vault could not tell what it holds at that path."},
    };
    for (const auto& [folder, name, trouble, reason] : cases) {
        SCOPED_TRACE(base::Narrow(folder, CP_UTF8));
        const std::wstring path = base::JoinPath(folder, name);
        vault.CheckOut(vault.Put({.path = path, .content = "work"}).id);
        SetFileAttributesW(vault.LocalPath(path).c_str(), FILE_ATTRIBUTE_NORMAL);
        Remember();
        trouble(vault);
        SaveTo(L"<VaultPath>\\" + path);

        EXPECT_EQ(Run(), S_OK);
        ExpectRefused(base::Narrow(base::Format(L"The output file '%s' was neither saved nor added to the vault, ",
                                                vault.LocalPath(path)),
                                   CP_UTF8) +
                          reason + " What lies at that path stays as it was.",
                      LogFile());
        EXPECT_EQ(base::ReadBytes(vault.LocalPath(path)), "work");
        EXPECT_EQ(GetFileAttributesW(vault.LocalPath(path).c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
        vault.calls.ClearFaults();
        if (const sandbox::File* const log = vault.FindFile(LogFile())) vault.Remove(log->id, true);
    }
}

// A source saved over itself is written in place, checked out for the run: one that the vault will not check out is not
// written over, and the log says why.
TEST_F(OutputObstacles, ASourceThatTheVaultWillNotCheckOutStaysAsItWas) {
    vault.calls.Fail({.at = "IArxFile::CheckOut", .subject = L"a.kvpprt"});
    Remember();
    SaveTo(L"<Filepath>");

    EXPECT_EQ(Run(), S_OK);
    ExpectRefused(
        base::Narrow(base::Format(L"The output file '%s' was neither saved nor added to the vault, because the "
                                  L"vault would not check out its file at that path. What lies at that path "
                                  L"stays as it was.",
                                  vault.LocalPath(L"a.kvpprt")),
                     CP_UTF8),
        LogFile());
}

// A source that its user has checked out and that a failed save did not write over stays theirs: checked out, as it
// was, with no version of the run's.
TEST_F(OutputObstacles, ASourceCheckedOutByItsUserThatWasNotWrittenStaysTheirs) {
    vault.CheckOut(vault.FileAt(L"a.kvpprt").id);
    behaviour.faults.push_back({.at = L"save", .call = 1});
    Remember();
    SaveTo(L"<Filepath>");

    EXPECT_EQ(Run(), S_OK);
    ExpectRefused(
        base::Narrow(base::Format(L"The output file '%s' was not saved.", vault.LocalPath(L"a.kvpprt")), CP_UTF8),
        LogFile());
}

// Whatever keeps a new output out of the vault, be it the vault's answer for that file, a look-up that fails or a
// batch that never comes, the file is written, stays in the vault's folder and the log names it.
TEST_F(OutputObstacles, ANewOutputThatTheVaultDoesNotAddIsNamed) {
    constexpr wchar_t kLeftOutside[] =
        L"The output file '%s' was not added to the vault. It lies at that path, outside the vault.";
    const struct {
        const char* name;
        std::function<void(sandbox::Vault&)> trouble;
        const wchar_t* told;
    } cases[] = {
        {"not looked up",
         [](sandbox::Vault& at) { at.calls.Fail({.at = "IArxVault::FindFileByPath", .subject = L"Out\\new.pdf"}); },
         L"The output file '%s' was not added to the vault, because the vault could not tell what it holds at that "
         L"path."},
        {"no batch",
         [](sandbox::Vault& at) { at.calls.Fail({.at = "IArxVault::OpenUtility", .call = 1, .subject = L"16"}); },
         kLeftOutside},
        {"not given", [](sandbox::Vault& at) { at.calls.Fail({.at = "IArxBatchAdd::AddFile", .call = 1}); },
         kLeftOutside},
        {"not committed", [](sandbox::Vault& at) { at.calls.Fail({.at = "IArxBatchAdd::Commit", .call = 1}); },
         kLeftOutside},
        // Last: the right stays denied.
        {"refused", [](sandbox::Vault& at) { at.Deny(sandbox::Right::kAdd, L"Out"); }, kLeftOutside},
    };
    base::CreateFolders(vault.LocalPath(L"Out"));
    SaveTo(L"<VaultPath>\\Out\\new.pdf");
    for (const auto& [name, trouble, told] : cases) {
        SCOPED_TRACE(name);
        base::RemoveFile(vault.LocalPath(L"Out\\new.pdf"));
        trouble(vault);

        EXPECT_EQ(Run(), S_OK);
        ExpectLeftOutside(L"Out\\new.pdf", told);
        EXPECT_TRUE(base::PathExists(vault.LocalPath(L"Out\\new.pdf")));
        vault.calls.ClearFaults();
        if (const sandbox::File* const log = vault.FindFile(LogFile())) vault.Remove(log->id, true);
    }
}

// However the second spells the path, the run names both documents and fails; the vault holds the file that was
// saved last, once.
TEST_F(OutputObstacles, TwoDocumentsSavedAtOnePathAreTwoOutputs) {
    for (const wchar_t* second : {L"<VaultPath>\\Out\\SHOT.PDF", L"<VaultPath>/out/x/../shot.pdf"}) {
        SCOPED_TRACE(base::Narrow(second, CP_UTF8));
        if (const sandbox::File* const shot = vault.FindFile(L"Out\\Shot.pdf")) vault.Remove(shot->id, true);
        base::CreateFolders(vault.LocalPath(L"Out"));
        SetMacro(
            LR"(Save "<VaultPath>\Out\Shot.pdf"
    Dim errors As Long
    Dim warnings As Long
    Set request = app.NewOpenRequest("<VaultPath>\b.kvpprt")
    request.DocumentType = 1
    Set other = app.OpenDocument(request)
    other.SaveAs ")" +
            std::wstring(second) +
            LR"(", 16, Nothing, errors, warnings
    app.CloseDocument other.GetTitle())");

        EXPECT_EQ(Run(), S_OK);
        EXPECT_EQ(LastStatus().state, TaskFailed);
        EXPECT_THAT(
            LogText(LogFile()),
            HasSubstr(base::Narrow(
                base::Format(L"Two outputs of '%s', saved from '%s' and from '%s', come to one path",
                             vault.LocalPath(L"a.kvpprt"), vault.LocalPath(L"a.kvpprt"), vault.LocalPath(L"b.kvpprt")),
                CP_UTF8)));
        const sandbox::File& shot = vault.FileAt(L"Out\\Shot.pdf");
        EXPECT_FALSE(shot.checked_out);
        EXPECT_THAT(shot.content, HasSubstr("b.kvpprt"));
        if (const sandbox::File* const log = vault.FindFile(LogFile())) vault.Remove(log->id, true);
    }
}

// The log's folder, and each folder above it inside the vault, may be made while the run goes on: an output there
// would take the log with it.
TEST_F(OutputObstacles, TheLogsFoldersAreNoPlaceForAnOutput) {
    base::CreateFolders(vault.LocalPath(L"PDF"));
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"\\PDF\\A.pdf", L"<VaultPath>\\PDF\\A.pdf"},
        {L"\\PDF\\A.pdf", L"<VaultPath>/pdf//a.PDF"},
        {L"\\PDF\\A.pdf\\Logs", L"<VaultPath>\\PDF\\A.pdf"},
    };
    for (const auto& [log_folder, save] : cases) {
        SCOPED_TRACE(base::Narrow(save, CP_UTF8));
        instance.variables[vars::kErrorLogPath] = log_folder;
        const std::wstring log_file = base::JoinPath(log_folder + 1, instance.id + L".log");
        Remember();
        SetMacro(L"Save \"<VaultPath>\\PDF\\B.pdf\"\n    Save \"" + std::wstring(save) + L'"');

        EXPECT_EQ(Run(), S_OK);
        EXPECT_EQ(LastStatus().state, TaskFailed);
        EXPECT_THAT(LogText(log_file), HasSubstr("because the task's error log lies in that folder."));
        EXPECT_FALSE(vault.FileAt(log_file).checked_out);
        EXPECT_FALSE(vault.FileAt(L"PDF\\B.pdf").checked_out);
        vault.Remove(vault.FileAt(log_file).id, true);
        vault.Remove(vault.FileAt(L"PDF\\B.pdf").id, true);
    }
}

// An earlier run's log is in the vault. The script writes into it before a 3D PDF, which may have any name, is
// published at its path, and after the save that follows: every entry stays, and nothing of the application's.
TEST_F(OutputObstacles, ASaveAtTheLogsPathLeavesEveryEntryOfTheLog) {
    constexpr wchar_t kAppend[] =
        LR"(Set entry = CreateObject("Scripting.FileSystemObject").OpenTextFile("<VaultPath>\Logs\<TaskInstanceGuid>.log", 8, True)
    entry.WriteLine "%s"
    entry.Close
    )";
    for (const bool was_logged : {true, false}) {
        SCOPED_TRACE(was_logged ? "with an earlier run's log" : "without a log");
        base::CreateFolders(vault.LocalPath(L"Logs"));
        if (was_logged) vault.Put({.path = LogFile(), .content = "An earlier run's entry\r\n"});
        SetMacro(base::Format(kAppend, L"Before the save") +
                 LR"(Set publication = app.NewPublication()
    publication.IncludeStandardViews Array(1, 0, 0, 0, 0, 0, 0, 0, 0, 0)
    publication.Target = "<VaultPath>\Logs\<TaskInstanceGuid>.log"
    doc.Publish publication
    Save "<VaultPath>\a.kvpprt.pdf"
    )" + base::Format(kAppend, L"After the saves"));

        EXPECT_EQ(Run(), S_OK);
        EXPECT_EQ(LastStatus().state, TaskFailed);
        const std::string log = LogText(LogFile());
        EXPECT_THAT(log, testing::StartsWith(std::string(was_logged ? "An earlier run's entry\r\n" : "") +
                                             "Before the save\r\n"));
        EXPECT_THAT(log, HasSubstr("Before the save\r\nAfter the saves\r\n"));
        EXPECT_THAT(log, HasSubstr("because the task's error log is at that path."));
        EXPECT_THAT(log, testing::Not(HasSubstr("\"source\"")));
        EXPECT_FALSE(vault.FileAt(LogFile()).checked_out);
        EXPECT_EQ(GetFileAttributesW(vault.LocalPath(LogFile()).c_str()) & FILE_ATTRIBUTE_READONLY,
                  FILE_ATTRIBUTE_READONLY)
            << "the log's local copy is the vault's";
        vault.Remove(vault.FileAt(LogFile()).id, true);
        vault.Remove(vault.FileAt(L"a.kvpprt.pdf").id, true);
    }
}

// A script may make a folder where it saved an output: the folder is no output, and nothing in it moves. A vault
// file at the path stays the vault's as it was; its local copy waits where the log says.
TEST_F(OutputObstacles, AFolderMadeAtAnOutputsPathAfterItsSaveStaysWhereItIs) {
    SetMacro(
        LR"(Save "<VaultPath>\Out\A.pdf"
    Set files = CreateObject("Scripting.FileSystemObject")
    files.DeleteFile "<VaultPath>\Out\A.pdf"
    files.CreateFolder "<VaultPath>\Out\A.pdf"
    Set notes = files.CreateTextFile("<VaultPath>\Out\A.pdf\Notes.txt")
    notes.Write "notes"
    notes.Close)");
    const std::wstring folder = vault.LocalPath(L"Out\\A.pdf");
    for (const int vault_file : {0, 1, 2}) {
        const bool replaces = vault_file == 2;
        SCOPED_TRACE(testing::Message() << "vault file " << vault_file);
        instance.variables[vars::kReplaceOutput] = replaces;
        base::RemoveFile(base::JoinPath(folder, L"Notes.txt"));
        base::RemoveFolder(folder);
        base::CreateFolders(vault.LocalPath(L"Out"));
        std::optional<sandbox::File> before;
        if (vault_file != 0) before = vault.Put({.path = L"Out\\A.pdf", .content = "old"});

        EXPECT_EQ(Run(), S_OK);
        EXPECT_EQ(LastStatus().state, TaskFailed);
        EXPECT_THAT(
            LogText(LogFile()),
            HasSubstr(base::Narrow(base::Format(L"The output file '%s' was not saved, because a folder was made "
                                                L"at that path. Nothing in it was moved.",
                                                folder),
                                   CP_UTF8)));
        EXPECT_EQ(base::ReadBytes(base::JoinPath(folder, L"Notes.txt")), "notes");
        const sandbox::File* const file = vault.FindFile(L"Out\\A.pdf");
        if (before) {
            ASSERT_TRUE(file);
            EXPECT_EQ(file->id, before->id);
            EXPECT_EQ(file->version, before->version);
            EXPECT_FALSE(file->checked_out);
            EXPECT_EQ(file->content, "old");
            vault.Remove(file->id, false);  // Its local copy's place is the folder's.
        } else {
            EXPECT_EQ(file, nullptr);
        }
        for (const std::wstring& path : FilesBelow(vault.Root())) {
            if (base::FileName(path).ends_with(L".kept")) base::RemoveFile(vault.LocalPath(path));
        }
        if (const sandbox::File* const log = vault.FindFile(LogFile())) vault.Remove(log->id, true);
    }
}

}  // namespace
