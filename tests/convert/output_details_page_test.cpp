/*
 * Checks the output details page: its example paths, its log folder, its variables menu and the
 * form in which typed paths are stored. The page is built on a settings page, from which it takes
 * the chosen format, so Open provides one and hides it before it creates, loads and shows the
 * details. The tests then type, pick from the menu or browse, and read the controls or what Save
 * leaves in the task.
 */
#include "convert/output_file_details_page_dlg.h"
#include "tests/convert/convert_fixture.h"
#include "tests/support/path_forms.h"

namespace {

using namespace driver;

class OutputDetailsPage : public ConvertFixture {
protected:
    HWND Open(const Texts& variables = {}) {
        for (const std::wstring& name : variables) vault.DefineVariable(name);
        // A test may have opened the settings itself, to change the vault between the loading of
        // the two pages.
        if (!settings) OpenSettings(setup, PageMode::SetUp);
        settings->Show(false);
        details.emplace(vault, setup, *settings);
        details->Create(frame.Handle());
        EXPECT_TRUE(SUCCEEDED(details->Load(setup)));
        frame.ShowPage(*details);
        return details->Handle();
    }

    Texts Menu(const Texts& path) const {
        return ChooseFromMenu(path, [this] { Click(*details, IDC_OUTPUT_SECOND_PATH_MENU); });
    }

    // As a member of the derived class it is destroyed before the settings page it was built on.
    std::optional<COutputFileDetailsPageDlg> details;
};

TEST_F(OutputDetailsPage, GivesExamplesWithTheChosenFormatsExtension) {
    // The name holds characters that a folder name cannot, and steps that lead upwards. The
    // default log folder must drop both and come out as "To PDF" under Logs.
    setup.name = L"..\\..\\To: PDF?";
    const HWND page = Open();
    EXPECT_EQ(Text(page, IDC_OUTPUT_LOG_FOLDER), L"\\Logs\\To PDF") << "the log's default lies in the vault";
    EXPECT_EQ(Text(page, IDC_OUTPUT_EXAMPLE), L"Example: " + Local(L"Part_kvpprt_Default.pdf"));
    EXPECT_EQ(Text(page, IDC_OUTPUT_SECOND_EXAMPLE), L"Example: ");
    Inspect(page, "output-details");
    // The path fields are rich edits, the log folder a plain one.
    for (const int path : {IDC_OUTPUT_PATH, IDC_OUTPUT_SECOND_PATH}) {
        EXPECT_EQ(BorderColours(page, path), BorderColours(page, IDC_OUTPUT_LOG_FOLDER)) << path;
    }

    Type(page, IDC_OUTPUT_SECOND_PATH, Local(L"<WorkflowState>\\<Revision>.<Version>"));
    EXPECT_EQ(Text(page, IDC_OUTPUT_SECOND_PATH), L"<VaultPath>\\<WorkflowState>\\<Revision>.<Version>");
    details->Show(false);
    frame.ShowPage(*settings);
    ChooseFormat(kStep);
    // The page is only shown again, not loaded, so showing it must be enough to bring the example
    // up to the new format.
    details->Show();
    // The extension is added to the name and replaces nothing: the dot between revision and
    // version leaves "A1.1", which becomes "A1.1.step".
    EXPECT_EQ(Text(page, IDC_OUTPUT_SECOND_EXAMPLE), L"Example: " + Local(L"Approved\\A1.1.step"));
}

// A path typed into the vault's folder, by any spelling of it, is stored as the vault's once a separator follows the
// folder; one beside the vault whose name begins with the folder's, or one that leads out of it, as it is pasted. Typed
// key by key, a path is the vault's from the separator after its folder on, and what follows is kept as typed.
TEST_F(OutputDetailsPage, StoresAPathInTheVaultAsTheVaultsAndAnyOtherAsTyped) {
    const HWND page = Open();
    const std::wstring root = vault.Root();
    const struct {
        std::wstring typed, pasted, keyed;
    } cases[] = {
        {root + L"2\\Out", root + L"2\\Out", root + L"2\\Out"},
        {base::ToLower(ThroughSecondDrive(root)) + L"\\PDF\\", L"<VaultPath>\\PDF\\", L"<VaultPath>\\PDF\\"},
        {root + L"\\..\\Out", root + L"\\..\\Out", L"<VaultPath>\\..\\Out"},
    };
    for (const auto& [field, variable] :
         {std::pair{IDC_OUTPUT_PATH, L"OutputPath"}, {IDC_OUTPUT_SECOND_PATH, L"OutputPath2"}}) {
        for (const auto& [typed, pasted, keyed] : cases) {
            SCOPED_TRACE(base::Narrow(typed, CP_UTF8));
            Type(page, field, typed);
            EXPECT_EQ(details->Save(setup), S_OK);
            ExpectStored(setup, {{variable, pasted}});
            // TypeKeys names no field, so it relies on this call to leave the right one empty and
            // ready for the keys.
            Type(page, field, L"");
            TypeKeys(typed);
            EXPECT_EQ(details->Save(setup), S_OK);
            ExpectStored(setup, {{variable, keyed}});
        }
    }
}

TEST_F(OutputDetailsPage, GroupsVariablesByLetterAndRemembersTheUsedOnes) {
    const HWND page = Open({L"Author", L"approved by", L"Article", L"Beta", L"Cost", L"Bolt", L"Xa", L"Xb"});
    // Neighbours that begin with the same letter, in either case, share a submenu. The vault's
    // order is kept, so Bolt stays apart from Beta with Cost between them. A group is named by up
    // to three letters of its first and last names, a single variable by its whole name.
    EXPECT_EQ(Menu({L"Variables"}), (Texts{L"Aut - Art", L"Beta", L"Cost", L"Bolt", L"Xa - Xb"}));
    EXPECT_EQ(Menu({L"Variables", L"Aut - Art", L"Article"}), (Texts{L"Author", L"approved by", L"Article"}));
    Menu({L"Todays Date"});
    Type(page, IDC_OUTPUT_PATH, L"%Cost%%beta%%Article%");
    EXPECT_EQ(details->Save(setup), S_OK);
    // The two picks have built up the second path. Article is in both paths but listed once, and
    // %beta% does not count as Beta, because case matters.
    ExpectStored(setup, {{L"OutputPath2", L"%Article%<Today>"}, {L"UsedVariables", L"Article,Cost"}});

    Type(page, IDC_OUTPUT_PATH, L"%Author%");
    details->Save(setup);
    // Cost is in neither path any more and yet stays on the list; a newly used name is added at
    // the end.
    ExpectStored(setup, {{L"UsedVariables", L"Article,Cost,Author"}});
}

TEST_F(OutputDetailsPage, KeepsTheUsedVariablesInAVaultWithoutAVariableManager) {
    OpenSettings(setup, PageMode::SetUp);
    // Cleared only after the settings page has loaded, so that just the details page meets a vault
    // without a variable manager. It cannot look the names up then, and must leave the stored list
    // as it is.
    vault.manages_variables = false;
    setup.variables = {{L"OutputPath", L"%Title%"}, {L"UsedVariables", L"Title"}};
    Open({L"Title"});
    EXPECT_EQ(Menu({}).back(), L"Todays Date");
    EXPECT_EQ(details->Save(setup), S_OK);
    ExpectStored(setup, {{L"OutputPath", L"%Title%"}, {L"UsedVariables", L"Title"}});
}

TEST_F(OutputDetailsPage, TakesTheLogFolderOnlyFromAPickThatSucceeds) {
    const HWND page = Open();
    Click(page, IDC_OUTPUT_BROWSE);
    vault.MakeFolder(L"Errors");
    vault.pick_folder = [](HWND, std::wstring_view) { return L"Errors"; };
    // The next pick fails although pick_folder has a folder to give, so the field must not change
    // before the call has succeeded.
    vault.calls.Fail({.at = "IArxVault::PickFolder", .call = 1});
    Answer(IDOK, [&] { Click(page, IDC_OUTPUT_BROWSE); });
    // Neither the pick made before pick_folder was set nor the one that failed may touch the
    // default.
    EXPECT_EQ(Text(page, IDC_OUTPUT_LOG_FOLDER), L"\\Logs\\Task");
    Click(page, IDC_OUTPUT_BROWSE);
    // The pick gives the folder by its name in the vault, and the field shows it as a local path.
    EXPECT_EQ(Text(page, IDC_OUTPUT_LOG_FOLDER), Local(L"Errors"));
}

}  // namespace
