// A script may name a file of the vault in any spelling that Windows opens: each leads to the file that lies there.
#include <algorithm>

#include <gmock/gmock.h>

#include "common/task_vars.h"
#include "platform/base/file.h"
#include "platform/base/handle.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "tests/e2e/run_fixture.h"
#include "tests/support/path_forms.h"
#include "tests/support/temp_folder.h"

namespace {

using testing::HasSubstr;

class PathSpellings : public RunFixture {
protected:
    PathSpellings() {
        UseBuiltDll();
        instance.variables[vars::kType] = static_cast<long>(TaskType::ExecuteScript);
        selection.resize(1);
    }

    // Saves the part to the path; `path` is a literal's contents, in which " & " may join expressions.
    void SaveTo(const std::wstring& path) { SetMacro(L"Save \"" + path + L'"'); }

    // In the system's code page.
    std::string LogText() const {
        const sandbox::File* const log = vault.FindFile(LogFile());
        return log ? log->content : "";
    }

    // The output's folder holds a checked-in file with content of its own.
    const sandbox::File& PutOldOutput() { return vault.Put({.path = L"Out\\a.pdf", .content = "old"}); }

    // The run's result names the file in the version that the vault holds now.
    bool IsReported(const sandbox::File& file) const {
        return std::ranges::any_of(LastStatus().files, [&](const TaskResultRecord& record) {
            return record.document_id == file.id && record.folder_id == file.folder_id &&
                   record.version == file.version;
        });
    }
};

constexpr const wchar_t* kSpellingsOfOut[] = {
    L"<VaultPath>\\Out\\",        L"<VaultPath>\\OUT\\",           L"<VaultPath>\\Out.\\",
    L"<VaultPath>/Out//",         L"<VaultPath>\\x\\..\\Out\\.\\", L"\\\\?\\<VaultPath>\\Out\\",
    L"\\\\.\\<VaultPath>\\Out\\", L"\\\\.\\<VaultPath>\\Out.\\",   L"//?/<VaultPath>/Out./",
};

// Replaces outputs, the spelling of the folder.
class SpellingsOfAVaultFile : public PathSpellings, public testing::WithParamInterface<std::tuple<bool, size_t>> {};

// Where the script saves over a checked-in file, that file gets a new version or, replacing, a successor in its
// place; a new file is added. Either way the vault has one file for each that the application wrote.
TEST_P(SpellingsOfAVaultFile, LeadToIt) {
    const auto [replaces, folder] = GetParam();
    instance.variables[vars::kReplaceOutput] = replaces;
    for (const wchar_t* const name : {L"a.pdf", L"A.PDF", L"new.pdf", L"NEW.pdf"}) {
        const std::wstring path = kSpellingsOfOut[folder] + std::wstring(name);
        SCOPED_TRACE(base::Narrow(path, CP_UTF8));
        const sandbox::File old = PutOldOutput();
        const size_t files_before = vault.Files().size();
        SaveTo(path);

        ExpectDone();
        const bool is_new = base::StartsWithNoCase(name, L"new");
        const sandbox::File& output = vault.FileAt(is_new ? L"Out\\new.pdf" : L"Out\\a.pdf");
        EXPECT_FALSE(output.checked_out);
        EXPECT_EQ(base::ReadBytes(vault.LocalPath(output.path)), output.content);
        EXPECT_THAT(output.content, HasSubstr("a.kvpprt"));
        EXPECT_EQ(vault.Files().size(), files_before + (is_new ? 1 : 0));
        if (is_new) {
            EXPECT_EQ(output.version, 1);
            EXPECT_EQ(vault.FileAt(L"Out\\a.pdf").version, old.version);
            vault.Remove(output.id, true);
        } else {
            EXPECT_EQ(output.id == old.id, !replaces);
            EXPECT_EQ(output.version, replaces ? 1 : old.version + 1);
        }
    }
}

std::string SpellingName(const testing::TestParamInfo<std::tuple<bool, size_t>>& info) {
    const auto [replaces, folder] = info.param;
    return (replaces ? "Replacing" : "NewVersion") + std::to_string(folder);
}

INSTANTIATE_TEST_SUITE_P(, SpellingsOfAVaultFile,
                         testing::Combine(testing::Bool(), testing::Range<size_t>(0, std::size(kSpellingsOfOut))),
                         SpellingName);

// Short names, a second mapping of the vault's folder, letter case and trailing points and blanks all open one file:
// the one that the vault holds, that another output of the run took, or that the error log is.
class FileSpellings : public PathSpellings {
protected:
    static constexpr wchar_t kFolder[] = L"Long Folder Name";
    static constexpr wchar_t kFile[] = L"Long Folder Name\\Long Output Name.pdf";

    FileSpellings() {
        base::CreateFolders(Local(kFolder));
        base::WriteBytes(Local(kFile), "probe");
        const std::wstring root = vault.Root();
        const std::wstring short_file = ShortPath(Local(kFile));
        const std::wstring short_folder = ShortPath(Local(kFolder));
        base::RemoveFile(Local(kFile));
        spellings = {
            {"the folder's short name", short_folder + L"\\Long Output Name.pdf"},
            {"the file's short name", Local(kFolder) + L"\\" + base::FileName(short_file), true},
            {"both short names", short_file, true},
            {"a short name in other letters, with a trailing point",
             base::ToLower(short_folder) + L".\\LONG OUTPUT NAME.PDF"},
            {"the root's second mapping", ThroughSecondDrive(root) + L"\\" + kFile},
            {"the root's second mapping and a short name",
             ThroughSecondDrive(root) + L"\\" + base::FileName(short_folder) + L"\\Long Output Name.pdf"},
            {"the folder's second mapping, in capitals",
             base::ToUpper(ThroughSecondDrive(Local(kFolder))) + L"\\LONG OUTPUT NAME.PDF"},
        };
    }

    struct Spelling {
        const char* what;
        std::wstring path;
        // Moved aside, the file takes its short name with it: the application would write a second file by it.
        bool is_refused = false;
    };

    void ExpectRefused(const sandbox::File& old) {
        EXPECT_EQ(LastStatus().state, TaskFailed);
        EXPECT_THAT(LogText(), HasSubstr("is the short name of 'Long Output Name.pdf'"));
        const sandbox::File& file = vault.FileAt(kFile);
        EXPECT_EQ(file.id, old.id);
        EXPECT_EQ(file.version, old.version);
        EXPECT_FALSE(file.checked_out);
        EXPECT_EQ(base::ReadBytes(Local(kFile)), old.content);
        if (const sandbox::File* const log = vault.FindFile(LogFile())) vault.Remove(log->id, true);
    }

    std::vector<Spelling> spellings;
};

// Saved over through any spelling, the vault's file gets a new version or, replacing, a successor in its place, and
// nothing else is added.
TEST_F(FileSpellings, OfACheckedInFileLeadToIt) {
    for (const bool replaces : {false, true}) {
        instance.variables[vars::kReplaceOutput] = replaces;
        for (const auto& [what, path, is_refused] : spellings) {
            SCOPED_TRACE(testing::Message()
                         << what << ": " << base::Narrow(path, CP_UTF8) << (replaces ? " replacing" : ""));
            ASSERT_FALSE(base::IsSamePath(path, Local(kFile)));
            const sandbox::File old = vault.Put({.path = kFile, .content = "old"});
            const size_t files_before = vault.Files().size();
            SaveTo(path);

            if (is_refused) {
                EXPECT_EQ(Run(), S_OK);
                ExpectRefused(old);
            } else {
                ExpectDone();
                const sandbox::File& output = vault.FileAt(kFile);
                EXPECT_FALSE(output.checked_out);
                EXPECT_THAT(output.content, HasSubstr("a.kvpprt"));
                EXPECT_EQ(base::ReadBytes(Local(kFile)), output.content);
                EXPECT_EQ(output.id == old.id, !replaces);
                EXPECT_EQ(output.version, replaces ? 1 : old.version + 1);
                EXPECT_TRUE(IsReported(output));
            }
            EXPECT_EQ(vault.Files().size(), files_before);
            EXPECT_EQ(FilesBelow(vault.Root()).size(), vault.Files().size());
        }
    }
}

// A folder of the vault at the path is named as one, through any spelling, and nothing in it moves.
TEST_F(FileSpellings, OfAFolderOfTheVaultRefuseTheOutput) {
    const sandbox::File held = vault.Put({.path = base::JoinPath(kFile, L"Notes.txt"), .content = "notes"});
    for (const auto& [what, path, is_refused] : spellings) {
        SCOPED_TRACE(testing::Message() << what << ": " << base::Narrow(path, CP_UTF8));
        SaveTo(path);

        EXPECT_EQ(Run(), S_OK);
        EXPECT_EQ(LastStatus().state, TaskFailed);
        EXPECT_THAT(LogText(), HasSubstr(" lies at that path. Nothing in it was moved."));
        const sandbox::File& file = vault.FileAt(held.path);
        EXPECT_EQ(file.id, held.id);
        EXPECT_FALSE(file.checked_out);
        EXPECT_EQ(base::ReadBytes(Local(held.path)), "notes");
        vault.Remove(vault.FileAt(LogFile()).id, true);
        EXPECT_EQ(FilesBelow(vault.Root()).size(), vault.Files().size());
    }
}

// The source saved at one path under two spellings, the second time over its own first output, is one output.
TEST_F(FileSpellings, OfAnotherOutputAreThatOutput) {
    for (const auto& [what, path, is_refused] : spellings) {
        SCOPED_TRACE(testing::Message() << what << ": " << base::Narrow(path, CP_UTF8));
        ASSERT_FALSE(base::IsSamePath(path, Local(kFile)));
        const size_t files_before = vault.Files().size();
        SetMacro(L"Save \"" + Local(kFile) + L"\"\r\n    Save \"" + path + L'"');

        if (is_refused) {
            EXPECT_EQ(Run(), S_OK);
            EXPECT_EQ(LastStatus().state, TaskFailed);
            EXPECT_THAT(LogText(), HasSubstr("is the short name of 'Long Output Name.pdf'"));
            EXPECT_THAT(LogText(), HasSubstr("The output that an earlier save made at that path stayed as it was for "
                                             "that save."));
            EXPECT_THAT(LogText(), testing::Not(HasSubstr("a later save")));
            vault.Remove(vault.FileAt(LogFile()).id, true);
        } else {
            ExpectDone();
        }
        const sandbox::File& output = vault.FileAt(kFile);
        EXPECT_TRUE(IsReported(output));
        EXPECT_FALSE(output.checked_out);
        EXPECT_EQ(output.version, 1);
        EXPECT_THAT(output.content, HasSubstr("a.kvpprt"));
        EXPECT_EQ(base::ReadBytes(Local(kFile)), output.content);
        EXPECT_EQ(vault.Files().size(), files_before + 1);
        EXPECT_EQ(FilesBelow(vault.Root()).size(), vault.Files().size());
        vault.Remove(output.id, true);
    }
}

// The source is written in place however its path is spelt, and gets a new version, replacing or not.
TEST_F(FileSpellings, OfTheSourceLeadToIt) {
    const std::wstring second_mapping = ThroughSecondDrive(vault.Root());
    for (const bool replaces : {false, true}) {
        instance.variables[vars::kReplaceOutput] = replaces;
        for (const std::wstring& path : {vault.Root() + L"\\a.kvpprt", second_mapping + L"\\a.kvpprt",
                                         base::ToLower(second_mapping) + L"\\A.KVPPRT"}) {
            SCOPED_TRACE(testing::Message() << base::Narrow(path, CP_UTF8) << (replaces ? " replacing" : ""));
            const sandbox::File old = vault.FileAt(L"a.kvpprt");
            const size_t files_before = vault.Files().size();
            SaveTo(path);

            ExpectDone();
            const sandbox::File& source = vault.FileAt(L"a.kvpprt");
            EXPECT_EQ(source.id, old.id);
            EXPECT_EQ(source.version, old.version + 1);
            EXPECT_TRUE(IsReported(source));
            EXPECT_FALSE(source.checked_out);
            EXPECT_EQ(base::ReadBytes(Local(L"a.kvpprt")), source.content);
            EXPECT_EQ(vault.Files().size(), files_before);
            EXPECT_EQ(FilesBelow(vault.Root()).size(), vault.Files().size());
        }
    }
}

// Windows sends what is saved to a device name nowhere, and some names it makes only through its verbatim prefix,
// where no other spelling reaches them. The run says so, and the vault's file is left as it was.
TEST_F(PathSpellings, ThatWindowsTakesForADeviceOrMakesNoNameOfAreRefused) {
    const std::pair<const wchar_t*, const char*> cases[] = {
        {L"<VaultPath>\\Out\\nul.pdf", "Windows takes its name for the device 'NUL'."},
        {L"<VaultPath>\\Out\\a.pdf\\..\\Com\" & ChrW(185) & \".pdf",
         "Windows takes its name for the device 'COM\xB9'."},
        {L"<VaultPath>/Out/lpt\" & ChrW(179) & \" .x.pdf", "Windows takes its name for the device 'LPT\xB3'."},
        {L"<VaultPath>\\Out\\conin$.pdf", "Windows takes its name for the device 'CONIN$'."},
        {L"<VaultPath>\\Out\\CONOUT$ .pdf", "Windows takes its name for the device 'CONOUT$'."},
        {L"\\\\?\\<VaultPath>\\Out.\\a.pdf", "Windows makes no file or folder by a name of its path"},
        {L"\\\\?\\<VaultPath>\\Out\\CON\\a.pdf", "Windows makes no file or folder by a name of its path"},
        {L"<VaultPath>\\Out \\a.pdf", "Windows makes no file or folder by a name of its path"},
    };
    for (const bool replaces : {false, true}) {
        instance.variables[vars::kReplaceOutput] = replaces;
        for (const auto& [path, reason] : cases) {
            SCOPED_TRACE(testing::Message() << base::Narrow(path, CP_UTF8) << (replaces ? " replacing" : ""));
            const sandbox::File old = PutOldOutput();
            SaveTo(path);

            EXPECT_EQ(Run(), S_OK);
            EXPECT_EQ(LastStatus().state, TaskFailed);
            EXPECT_THAT(LogText(), HasSubstr(reason));
            EXPECT_THAT(LogText(), testing::Not(HasSubstr("leads out of the folder")));
            const sandbox::File& output = vault.FileAt(L"Out\\a.pdf");
            EXPECT_EQ(output.id, old.id);
            EXPECT_EQ(output.version, old.version);
            EXPECT_FALSE(output.checked_out);
            EXPECT_EQ(base::ReadBytes(vault.LocalPath(output.path)), "old");
            if (const sandbox::File* const log = vault.FindFile(LogFile())) vault.Remove(log->id, true);
        }
    }
}

// The macros and the run write the error log to its end; a file that the application would write at its path, however
// spelt, is no output and is not written, whether the log is new or one that the vault holds from a run before. A 3D
// PDF may have any name.
TEST_F(PathSpellings, OfTheErrorLogAreNoOutputs) {
    base::CreateFolders(vault.LocalPath(L"Logs"));
    const std::wstring second_mapping = ThroughSecondDrive(vault.Root()) + L"\\Logs\\<TaskInstanceGuid>.log";
    for (const bool log_in_vault : {false, true}) {
        std::vector<std::wstring> paths = {L"<VaultPath>\\Logs\\<TaskInstanceGuid>.log",
                                           L"<VaultPath>/LOGS.\\<TaskInstanceGuid>.LOG", second_mapping};
        // Only a log that lies there has a short name.
        if (log_in_vault) {
            vault.Put({.path = LogFile(), .content = ""});
            paths.push_back(ShortPath(vault.LocalPath(LogFile())));
        }
        for (const std::wstring& path : paths) {
            SCOPED_TRACE(testing::Message() << base::Narrow(path, CP_UTF8) << (log_in_vault ? " in the vault" : ""));
            if (const sandbox::File* const log = vault.FindFile(LogFile())) vault.Remove(log->id, true);
            if (log_in_vault) vault.Put({.path = LogFile(), .content = "An earlier run's entry\r\n"});
            const size_t files_before = vault.Files().size();
            SetMacro(
                LR"(Set publication = app.NewPublication()
    publication.IncludeStandardViews Array(1, 0, 0, 0, 0, 0, 0, 0, 0, 0)
    publication.Target = ")" +
                std::wstring(path) +
                LR"("
    doc.Publish publication)");

            EXPECT_EQ(Run(), S_OK);
            EXPECT_EQ(LastStatus().state, TaskFailed);
            EXPECT_THAT(LogText(), HasSubstr("because the task's error log is at that path."));
            const sandbox::File& log = vault.FileAt(LogFile());
            EXPECT_FALSE(log.checked_out);
            EXPECT_EQ(base::ReadBytes(vault.LocalPath(log.path)), log.content);
            EXPECT_EQ(log.content.starts_with("An earlier run's entry\r\n"), log_in_vault) << log.content;
            EXPECT_EQ(vault.Files().size(), files_before + (log_in_vault ? 0 : 1));
            EXPECT_EQ(FilesBelow(vault.Root()).size(), vault.Files().size());
        }
    }
}

// The error log's folder given in another spelling leads to the vault's one log file: it is checked out before the
// first line and checked in after the last, and the run's result names it.
TEST_F(PathSpellings, OfTheErrorLogsFolderLeadToItsFile) {
    constexpr wchar_t kFolder[] = L"Task Error Logs";
    const std::wstring log_file = base::JoinPath(kFolder, instance.id + L".log");
    base::CreateFolders(vault.LocalPath(kFolder));
    const std::wstring folders[] = {
        ShortPath(vault.LocalPath(kFolder)), base::ToUpper(ThroughSecondDrive(vault.LocalPath(kFolder))),
        ThroughSecondDrive(vault.Root()) + L"\\" + base::FileName(ShortPath(vault.LocalPath(kFolder)))};
    SaveTo(L"<VaultPath>\\Out\\nul.pdf");
    for (const bool log_in_vault : {false, true}) {
        for (const std::wstring& folder : folders) {
            SCOPED_TRACE(testing::Message() << base::Narrow(folder, CP_UTF8) << (log_in_vault ? " in the vault" : ""));
            ASSERT_FALSE(base::IsSamePath(folder, vault.LocalPath(kFolder)));
            instance.variables[vars::kErrorLogPath] = folder;
            if (const sandbox::File* const log = vault.FindFile(log_file)) vault.Remove(log->id, true);
            const std::optional<sandbox::File> earlier =
                log_in_vault ? std::optional(vault.Put({.path = log_file, .content = "An earlier run's entry\r\n"}))
                             : std::nullopt;
            const size_t files_before = vault.Files().size();

            EXPECT_EQ(Run(), S_OK);
            EXPECT_EQ(LastStatus().state, TaskFailed);
            const sandbox::File& log = vault.FileAt(log_file);
            EXPECT_THAT(log.content, HasSubstr("the device 'NUL'"));
            EXPECT_EQ(log.content.starts_with("An earlier run's entry\r\n"), log_in_vault) << log.content;
            EXPECT_FALSE(log.checked_out);
            EXPECT_EQ(base::ReadBytes(vault.LocalPath(log.path)), log.content);
            if (earlier) {
                EXPECT_EQ(log.id, earlier->id);
                EXPECT_EQ(log.version, earlier->version + 1);
            }
            EXPECT_TRUE(IsReported(log));
            EXPECT_EQ(vault.Files().size(), files_before + (log_in_vault ? 0 : 1));
            EXPECT_EQ(FilesBelow(vault.Root()).size(), vault.Files().size());
        }
    }
}

// The command may spell a selected folder in any way that Windows opens: it gives its files. A folder that the vault
// does not hold, inside its folder or outside, is left out with its name, and fails the run once the other files are
// done; alone, it fails it too, where nothing was done.
TEST_F(PathSpellings, OfASelectedFolderLeadToItAndOneNotInTheVaultIsNamed) {
    vault.Put({.path = L"Long Folder Name\\d.kvpprt"});
    const std::wstring folder = Local(L"Long Folder Name");
    for (const std::wstring& spelling :
         {ShortPath(folder), ThroughSecondDrive(folder) + L"\\",
          base::ToLower(ThroughSecondDrive(vault.Root())) + L"\\" + base::FileName(ShortPath(folder)) + L"\\."}) {
        SCOPED_TRACE(base::Narrow(spelling, CP_UTF8));
        ASSERT_FALSE(base::IsSamePath(spelling, folder));
        selection = {{.path = L"Long Folder Name", .spelling = spelling}};
        ExpectDone();
        ASSERT_EQ(journal.saves.size(), 1u);
        EXPECT_TRUE(base::IsSamePath(journal.saves[0].source, Local(L"Long Folder Name\\d.kvpprt")));
        vault.Remove(vault.FileAt(L"Long Folder Name\\d.kvpprt.pdf").id, true);
    }

    for (const std::wstring& missing : {Local(L"Gone"), folder + L"2", temp / L"Outside"}) {
        SCOPED_TRACE(base::Narrow(missing, CP_UTF8));
        for (const bool alone : {false, true}) {
            selection = {{.path = L"Gone", .spelling = missing, .is_folder = true}};
            if (!alone) selection.insert(selection.begin(), {.path = L"a.kvpprt"});
            EXPECT_EQ(Run(), kArxFolderNotFound);
            ExpectFailed(kArxFolderNotFound, L"The folder could not be found. Folder left out: '" + missing + L"'.");
            EXPECT_EQ(journal.saves.size(), alone ? 0u : 1u);
            EXPECT_THAT(LogText(), HasSubstr("An error occured: The vault has no folder at the selected path, which "
                                             "was left out: '" +
                                             base::Narrow(missing, CP_ACP) + "'."));
        }
    }
}

// A file that the selection names by a spelling of its own is still the vault's: its revision fills the output's path,
// and its card the output's.
TEST_F(PathSpellings, OfASelectedFileLeadToItsCard) {
    const std::wstring path = L"Long Folder Name\\d.kvpprt";
    vault.Put({.path = path, .revision = L"R7", .configurations = {L"@"}, .card = {{L"@", {{L"Project", L"P-17"}}}}});
    base::CreateFolders(Local(L"Out"));
    instance.variables[vars::kType] = static_cast<long>(TaskType::Convert);
    instance.variables[vars::kOutputPath] = L"<Revision>";
    instance.variables[vars::kFileCardData] = L"Project;100;Project\n";
    const std::wstring short_folder = ShortPath(Local(L"Long Folder Name"));
    for (const std::wstring& spelling :
         {base::JoinPath(short_folder, L"d.kvpprt"), base::ToUpper(ThroughSecondDrive(Local(path)))}) {
        SCOPED_TRACE(base::Narrow(spelling, CP_UTF8));
        selection = {{.path = path, .spelling = spelling}};
        SaveTo(L"<VaultPath>\\Out\\<Revision>.pdf");

        ExpectDone();
        ASSERT_TRUE(vault.FindFile(L"Out\\R7.pdf"));
        EXPECT_EQ(CardText(L"Out\\R7.pdf", L"Project"), L"P-17");
        vault.Remove(vault.FileAt(L"Out\\R7.pdf").id, true);
    }
}

// A file that the selection names twice, in two spellings, or also through a spelling of its folder, is done once.
TEST_F(PathSpellings, OfAFileSelectedTwiceAreOneSource) {
    const std::wstring path = L"Long Folder Name\\d.kvpprt";
    vault.Put({.path = path});
    selection = {{.path = path},
                 {.path = path, .spelling = ShortPath(Local(path))},
                 {.path = path, .spelling = base::ToUpper(ThroughSecondDrive(Local(path)))},
                 {.path = L"Long Folder Name", .spelling = ShortPath(Local(L"Long Folder Name"))}};
    ExpectDone();
    EXPECT_EQ(journal.macros.size(), 1u);
    EXPECT_EQ(journal.saves.size(), 1u);
}

}  // namespace
