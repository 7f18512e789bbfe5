// The Conversion Settings page at launch.
#include "tests/convert/convert_fixture.h"

namespace {

using namespace driver;

constexpr unsigned kModels = kAssemblySelected | kPartSelected;
constexpr wchar_t kPrompt[] = L"<Prompt the user>";

class LaunchPage : public ConvertFixture {
protected:
    // The task leaves nothing to the user but what `changes` opens.
    HWND Open(const wchar_t* format, sandbox::Values changes, unsigned kinds = kModels) {
        // insert leaves a key that is already there alone, so what a case passes wins over these
        // values: with SourceRefs 5 in changes, the 1 here is ignored.
        changes.insert({{L"FileFormat", format},
                        {L"PromptOutput", false},
                        {L"OutputPath", L"<Path>\\<Filename>"},
                        {L"SourceRefs", 1},
                        {L"OutputConfs", 2},
                        {L"FileConfs", 4},
                        {L"OutputSheets", 2},
                        {L"FileSheets", 4},
                        {L"AsmThemeAndViewsChecks", 4},
                        {L"PartThemeAndViewsChecks", 4}});
        instance.variables = std::move(changes);
        OpenSettings(instance, PageMode::Launch, kinds);
        return settings->Handle();
    }

    // The groups in view, and the tabs with what the chosen one shows.
    std::wstring Shown() const {
        // One control stands for each group, and the order here is the order of the words in the
        // result. A null name marks a tab control, which is given by its tab titles in brackets:
        // both view tabs with the assembly's theme in view read "[Assembly|Part] asm-theme".
        const std::pair<int, const wchar_t*> landmarks[] = {{IDC_CONVERSION_FORMAT, L"format"},
                                                            {IDC_CONVERSION_PATH, L"path"},
                                                            {IDC_CONVERSION_OUTPUT_TABS, nullptr},
                                                            {IDC_CONVERSION_VIEW_TABS, nullptr},
                                                            {IDC_CONFS_ALL, L"confs"},
                                                            {IDC_CONFS_JOINED, L"conf-files"},
                                                            {IDC_SHEETS_ALL, L"sheets"},
                                                            {IDC_SHEETS_JOINED, L"sheet-files"},
                                                            {IDC_SHEETS_PAPER_SPACE, L"paper-space"},
                                                            {IDC_ASM_PATH, L"asm-theme"},
                                                            {IDC_ASM_3D_VIEWS, L"asm-views"},
                                                            {IDC_PART_PATH, L"part-theme"},
                                                            {IDC_PART_3D_VIEWS, L"part-views"},
                                                            {IDC_CONVERSION_LATEST, L"references"}};
        Texts shown;
        for (const auto& [id, name] : landmarks) {
            if (IsVisible(*settings, id))
                shown.push_back(name ? name : L'[' + base::Join(Items(*settings, id), L"|") + L']');
        }
        return base::Join(shown, L" ");
    }

    void ExpectNoAllowCheck() const {
        for (const int id : {IDC_CONVERSION_ALLOW_REFERENCES, IDC_CONFS_ALLOW_OUTPUT, IDC_CONFS_ALLOW_FILES,
                             IDC_SHEETS_ALLOW_OUTPUT, IDC_SHEETS_ALLOW_FILES, IDC_ASM_ALLOW_THEME, IDC_ASM_ALLOW_VIEWS,
                             IDC_PART_ALLOW_THEME, IDC_PART_ALLOW_VIEWS}) {
            EXPECT_FALSE(IsVisible(*settings, id)) << id;
        }
    }
};

TEST_F(LaunchPage, ShowsWhatTheSetUpLeftOpenForTheSelection) {
    // For these two keys 4 opens nothing, 1 more opens the theme and 8 more the views: 5 shows the
    // theme, 12 the views, and 13 = 4 + 1 + 8 both.
    constexpr wchar_t kAsm[] = L"AsmThemeAndViewsChecks", kPart[] = L"PartThemeAndViewsChecks";
    // A group shows only if the stored value opens it, the format has it and, for the view tabs,
    // the selection holds that kind of model. So assembly-views leaves out the Part tab although
    // its value is 13, and confs-of-3d shows nothing. Where two tabs show, only the first one's
    // groups are in view, as in both-outputs.
    const struct {
        const char* name;
        const wchar_t* format;
        sandbox::Values open;
        unsigned kinds;
        // Kept apart from shown, because neither follows from the other: conf-files shows a group
        // without needing a prompt, while no-model needs one with no group in view.
        bool prompts;
        const wchar_t* shown;
    } cases[] = {
        {"nothing", kPdf, {}, kModels, false, L""},
        {"format", kPrompt, {}, kModels, true, L"format"},
        {"foreign-format", L"PDF-Datei (*.pdf)", {}, kModels, true, L"format"},
        {"path", kPdf, {{L"PromptOutput", true}}, kModels, true, L"path"},
        {"references", kPdf, {{L"SourceRefs", 5}}, kModels, true, L"references"},
        {"confs", kLumeview, {{L"OutputConfs", 3}}, kModels, true, L"[Configurations] confs"},
        {"conf-files", kLumeview, {{L"FileConfs", 5}}, kModels, false, L"[Configurations] conf-files"},
        {"conf-files-of-pdf", kPdf, {{L"FileConfs", 5}}, kModels, false, L""},
        {"sheets", kDxf, {{L"OutputSheets", 3}, {L"FileSheets", 5}}, kModels, true, L"[Sheets] sheets paper-space"},
        {"sheet-files", kPdf, {{L"FileSheets", 5}}, kOtherFileSelected, false, L"[Sheets] sheet-files"},
        {"sheet-files-of-dxf", kDxf, {{L"FileSheets", 5}}, kOtherFileSelected, false, L""},
        {"both-outputs",
         kStep,
         {{L"OutputConfs", 3}, {L"OutputSheets", 3}},
         kModels,
         true,
         L"[Configurations|Sheets] confs"},
        {"confs-of-3d", k3dPdf, {{L"OutputConfs", 3}}, kModels, false, L""},
        {"views-of-2d", kPdf, {{kAsm, 13}, {kPart, 13}}, kModels, false, L""},
        {"both-views", k3dPdf, {{kAsm, 13}, {kPart, 13}}, kModels, true, L"[Assembly|Part] asm-theme asm-views"},
        {"assembly-views", k3dPdf, {{kAsm, 12}, {kPart, 13}}, kAssemblySelected, true, L"[Assembly] asm-views"},
        {"part-theme", k3dPdf, {{kAsm, 13}, {kPart, 5}}, kPartSelected, true, L"[Part] part-theme"},
        {"no-model", k3dPdf, {{kAsm, 13}, {kPart, 13}}, kOtherFileSelected, true, L""},
        {"assembly-alone", k3dPdf, {{kAsm, 5}}, kModels, true, L"[Assembly] asm-theme"},
        {"no-assembly", k3dPdf, {{kAsm, 13}}, kPartSelected, false, L""},
        {"part-alone", k3dPdf, {{kPart, 12}}, kModels, true, L"[Part] part-views"},
        {"no-part", k3dPdf, {{kPart, 13}}, kAssemblySelected, false, L""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Open replaces both the task's values and the page, so nothing carries over from the case
        // before.
        const HWND page = Open(each.format, each.open, each.kinds);
        EXPECT_EQ(settings->IsPromptNeeded(), each.prompts);
        EXPECT_EQ(Shown(), each.shown);
        ExpectNoAllowCheck();
        // The sheets case gets here: for DXF the paper space box shows without the multi-sheet
        // radios, even with FileSheets at 5.
        if (IsVisible(page, IDC_SHEETS_PAPER_SPACE)) ExpectInPlaceOfTheRadios(page, IDC_SHEETS_PAPER_SPACE);
        if (*each.shown) Inspect(page, std::string("launch-") + each.name);

        // What is hidden is saved as it was stored.
        sandbox::Values stored = instance.variables;
        // Neither the prompt nor the foreign label is a format of the list, so the page stands on
        // 3D PDF, and saving writes that. In the other cases the copy taken above has to come back
        // unchanged.
        if (Shown() == L"format") stored[L"FileFormat"] = k3dPdf;
        settings->Save(instance);
        ExpectStored(instance, stored);
    }
}

TEST_F(LaunchPage, AsksForEverythingOfATaskWithoutSettings) {
    // Called directly and not through Open, so that the task has no values at all and whatever is
    // unset counts as left to the user.
    OpenSettings(instance, PageMode::Launch, kModels);
    // Under 3D PDF no tabs show here. The change to Lumeview below brings both output tabs, with
    // the configurations in view.
    EXPECT_EQ(Shown(), L"format path references");
    EXPECT_EQ(Selection(*settings, IDC_CONVERSION_FORMAT), 0);
    EXPECT_EQ(Text(*settings, IDC_CONVERSION_FORMAT), k3dPdf);
    Inspect(*settings, "launch-collapsed");

    ChooseFormat(kLumeview);
    EXPECT_EQ(Shown(), L"format path [Configurations|Sheets] confs conf-files references");
    Inspect(*settings, "launch-expanded");
}

TEST_F(LaunchPage, ClosesUpAndOpensAgainWithTheFormat) {
    // The prompt makes the page start on 3D PDF, with the Assembly tab open by 13 and the
    // references by 6, so the measurements below are taken at full height.
    const HWND page = Open(kPrompt, {{L"AsmThemeAndViewsChecks", 13}, {L"SourceRefs", 6}});
    const auto rect_of = [&](int id) { return ui::Window(Find(page, id)).Rect(); };
    const int height = ui::Height(settings->Rect());
    // The slot is the room the view tabs take, from their top to the top of the references below.
    // With tops at 180 and 300 it is 120, and DXF, which has no views, must move the references up
    // and shrink the page by just that much.
    const int slot = rect_of(IDC_CONVERSION_REFERENCES).top - rect_of(IDC_CONVERSION_VIEW_TABS).top;
    const int slot_top = rect_of(IDC_CONVERSION_VIEW_TABS).top;

    ChooseFormat(kDxf);
    EXPECT_EQ(Shown(), L"format references");
    EXPECT_EQ(rect_of(IDC_CONVERSION_REFERENCES).top, slot_top);
    EXPECT_EQ(ui::Height(settings->Rect()), height - slot);

    ChooseFormat(k3dPdf);
    EXPECT_EQ(Shown(), L"format [Assembly] asm-theme asm-views references");
    // Comparing with the first height shows whether closing and opening undo each other; a shift
    // applied twice or not taken back would remain as a difference.
    EXPECT_EQ(ui::Height(settings->Rect()), height);
    ExpectSoundLayout(page);
}

TEST_F(LaunchPage, SavesThePathWithTheVariablesOfBothPaths) {
    for (const wchar_t* name : {L"Number", L"Project", L"Title"}) vault.DefineVariable(name);
    // The second path already names Number, and the test leaves it alone, so the save has to look
    // at that path as well as at the one typed here.
    const HWND page = Open(kPrompt, {{L"PromptOutput", true}, {L"OutputPath2", L"%Number%"}});
    ChooseFormat(kLumeview);
    EXPECT_EQ(Text(page, IDC_CONVERSION_EXAMPLE), L"Example: " + Local(L"Part.mprt"));

    // The path is given as a local one and stored from <VaultPath> on. The variable picked from
    // the menu lands behind the typed text.
    Type(page, IDC_CONVERSION_PATH, Local(L"%title%"));
    ChooseFromMenu({L"Variables", L"Project"}, [&] { Click(page, IDC_CONVERSION_PATH_MENU); });
    settings->Save(instance);
    // Number comes from the second path and Project from the first. %title% stays in the path but
    // is not listed as used, because its case differs from that of Title.
    ExpectStored(instance, {{L"FileFormat", kLumeview},
                            {L"OutputPath", L"<VaultPath>\\%title%%Project%"},
                            {L"UsedVariables", L"Number,Project"}});
}

}  // namespace
