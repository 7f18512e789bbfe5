// The set-up, launch and details commands, whatever the task's type.
#include <gmock/gmock.h>

#include "common/api/vault_client.h"
#include "resources/convert_ids.h"
#include "resources/pages_ids.h"
#include "resources/print_ids.h"
#include "tests/support/host_fixture.h"
#include "tests/support/scoped_registry.h"

namespace {

using testing::ElementsAre;
using Commands = HostFixture;

constexpr int kConvert = 1, kPrint = 2, kScript = 3;

TEST_F(Commands, BadCommandsAreRefusedAndUnknownOnesIgnored) {
    const auto add_in = sandbox::CreateAddIn();
    SAFEARRAY* items = nullptr;
    ArxCmd command{.type = CmdSetup};
    EXPECT_EQ(add_in->HandleCommand(nullptr, &items), E_POINTER);
    EXPECT_EQ(add_in->HandleCommand(&command, nullptr), E_POINTER);
    EXPECT_EQ(add_in->HandleCommand(&command, &items), E_POINTER) << "no vault";
    // A task set-up is a COM object but no vault, so the answer changes from a missing pointer to
    // a missing interface.
    command.vault = setup.Identity();
    EXPECT_EQ(add_in->HandleCommand(&command, &items), E_NOINTERFACE);

    // DescribeAddIn hooks only 40 to 45, so these types are ones that the add-in never asked for.
    for (const long type : {0, 39, 46}) EXPECT_EQ(host.Send(type, nullptr).result, S_OK);
    for (long type = CmdSetup; type <= CmdLaunchButton; ++type) {
        // The text is "OK" so that the two button commands go on to look at their object. With
        // another text they end early, as the next loop shows.
        EXPECT_EQ(host.Send(type, nullptr, nullptr, L"OK").result, E_POINTER) << type;
        const HRESULT wrong_object = type == CmdLaunch || type == CmdDetails ? E_NOINTERFACE : E_POINTER;
        EXPECT_EQ(host.Send(type, vault.Identity(), nullptr, L"OK").result, wrong_object) << type;
    }
    // Only the exact text "OK" counts: other case, a trailing blank or no text at all is taken as
    // some other button. The result is S_OK although no object is given, so the button is looked
    // at before the object.
    for (const wchar_t* button : {L"Ok", L"OK ", L"Cancel", static_cast<const wchar_t*>(nullptr)}) {
        EXPECT_EQ(host.Send(CmdSetupButton, nullptr, nullptr, button).result, S_OK);
        EXPECT_EQ(host.Send(CmdLaunchButton, nullptr, nullptr, button).result, S_OK);
    }
    EXPECT_EQ(host.Send(CmdSetup, setup.Identity()).result, E_INVALIDARG) << "no window";
}

TEST_F(Commands, SetUpGivesThePagesOfTheTasksType) {
    // The type may be stored as a number or as text that holds one, and 0 opens the same pages as
    // a script task.
    const std::pair<com::Variant, Texts> cases[] = {
        {kConvert, {L"Menu Command", L"Conversion Settings", L"File Card", L"Output File Details"}},
        {L"2", {L"Menu Command", L"Printer", L"Paper Size, Scale and Orientation", L"Margins", L"Files"}},
        {0, {L"Menu Command", L"Script"}},
    };
    for (const auto& [type, titles] : cases) {
        // Assigning the whole set drops whatever the case before left behind.
        setup.variables = {{L"__type", type}};
        ASSERT_EQ(host.OpenSetup(setup).result, S_OK);
        EXPECT_EQ(PageTitles(), titles);
    }
    EXPECT_EQ(setup.option_bits, 23);

    // A type that cannot be read is named, and the task opens as one without a type.
    setup.variables = {{L"__type", L"two"}};
    // The message comes up while the set-up is opening, so the opening has to run inside Answer,
    // which presses OK and returns the text. The set-up still succeeds.
    EXPECT_THAT(driver::Answer(IDOK, [&] { EXPECT_EQ(host.OpenSetup(setup).result, S_OK); }).text,
                testing::HasSubstr(L"Task user interface type holds \"two\", not a whole number."));
    EXPECT_EQ(PageTitles(), (Texts{L"Menu Command", L"Script"}));
}

TEST_F(Commands, MissingClientLibrariesFailTheSetUp) {
    // Overrides the registry value that says where the client is. The set-up must then fail as a
    // whole instead of opening with pages that cannot work.
    const ScopedRegistryValue no_location(HKEY_LOCAL_MACHINE, kVaultClientKey, kVaultClientLocationValue, {});
    EXPECT_EQ(host.OpenSetup(setup).result, HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND));
}

TEST_F(Commands, AFailedSaveIsTheResultAndStopsTheLaterOnes) {
    const struct {
        int type;
        // The write of the first is made to fail. The second is a variable that must then be left
        // unwritten, or null where the case checks none.
        const wchar_t *failing, *later;
    } cases[] = {
        {kScript, L"__kv_version", nullptr},
        {kScript, L"__type", nullptr},
        {kConvert, L"PdfInColor", L"FileFormat"},
        {kConvert, L"FileCardData", L"OutputPath"},
        {kPrint, L"__printer_headertype", L"ErrorLogPath"},
    };
    for (const auto& [type, failing, later] : cases) {
        setup.variables = {{L"__type", type}, {L"__printer_prname", L"Laser"}};
        // Makes the count at the end of the loop cover this case alone.
        vault.calls.Clear();
        ASSERT_EQ(host.OpenSetup(setup).result, S_OK);
        vault.calls.Fail({.at = "IArxTaskSetup::WriteValue", .result = E_ACCESSDENIED, .subject = failing});
        EXPECT_EQ(host.Press().result, E_ACCESSDENIED) << failing;
        EXPECT_FALSE(later && setup.Text(later)) << failing;
        // The menu command is set once whichever variable fails, so a failed save does not undo or
        // repeat it.
        EXPECT_EQ(vault.calls.Count("IArxTaskSetup::SetMenuCommands"), 1) << failing;
    }
}

TEST_F(Commands, WhatCouldNotBeLoadedIsNotOverwritten) {
    const std::pair<int, const wchar_t*> cases[] = {
        {kScript, L"__script"}, {kConvert, L"OutputPath"}, {kConvert, L"FileCardData"}, {kPrint, L"__printer_prname"}};
    for (const auto& [type, variable] : cases) {
        setup.variables = {{L"__type", type}, {variable, L"precious"}};
        vault.calls.Clear();
        // Set before the set-up opens, because that is when the pages read their values. Opening
        // still succeeds; it is the later OK that fails, rather than save a default over the value
        // that could not be read.
        vault.calls.Fail({.at = "IArxTaskSetup::ReadValue", .subject = variable});
        ASSERT_EQ(host.OpenSetup(setup).result, S_OK);
        EXPECT_EQ(host.Press().result, E_FAIL) << variable;
        EXPECT_EQ(setup.Text(variable), L"precious");
    }
}

TEST_F(Commands, APageThatRefusesItsInputIsNamed) {
    setup.variables = {{L"__type", kPrint}, {L"__printer_prname", L"Laser"}};
    host.OpenSetup(setup);
    const auto refusal = [&] {
        sandbox::Reply reply;
        driver::Answer(IDOK, [&] { reply = host.Press(); });
        EXPECT_TRUE(reply.cancelled);
        EXPECT_EQ(reply.result, S_OK);
        // Stands for the values of the Printer page. That page comes before Margins, yet nothing
        // of it may be stored when Margins refuses, so input is checked on the pages before their
        // variables are written.
        EXPECT_FALSE(setup.Text(L"__printer_prseltype"));
        return reply.text;
    };
    driver::Click(Page(L"Margins"), IDC_MARGINS_FIXED);
    driver::Type(Page(L"Margins"), IDC_MARGINS_EDIT, L"wide");
    // Two pages now hold bad input, and blanks alone count as no menu text. The reply names the
    // first such page in their order; Margins is named only after this one is mended.
    driver::Type(Page(L"Menu Command"), IDC_MENU_TEXT, L"  ");
    EXPECT_EQ(refusal(), L"Menu Command");
    EXPECT_TRUE(setup.menu_commands.empty());

    driver::Type(Page(L"Menu Command"), IDC_MENU_TEXT, L"Plot");
    EXPECT_EQ(refusal(), L"Margins");
    // By the second refusal the menu command has been set, although the task's variables have not
    // been saved.
    EXPECT_THAT(setup.menu_commands,
                ElementsAre(sandbox::MenuCommand{kPrint, L"Plot", 0x4001, L"Prints selected documents with KORVANE"}));
}

TEST_F(Commands, TheHostFollowsTheLaunchPagesSize) {
    vault.Put({.path = L"A.kvpasm"});
    instance.variables = {
        {L"__type", kConvert}, {L"AsmThemeAndViewsChecks", 13}, {L"OutputConfs", 2}, {L"OutputSheets", 2}};
    sandbox::CommandItemArray items = Select({{L"A.kvpasm"}});
    host.OpenLaunch(instance, items);
    // The height is measured after each choice because the page rebuilds itself for the format,
    // and the frame has to follow. Only the comparison matters, so no height is written down here.
    const auto height_for = [&](const wchar_t* format) {
        driver::Choose(Frame(), IDC_CONVERSION_FORMAT, format);
        driver::ExpectSoundLayout(Frame());
        return ui::Height(ui::Window(Frame()).ClientRect());
    };
    const int without_tabs = height_for(L"JPEG (*.jpg)");
    EXPECT_GT(height_for(L"3D PDF - MBD (*.pdf)"), without_tabs);
}

TEST_F(Commands, DetailsAreTitledByTypeAndState) {
    // Neither the type nor the state is enough alone: a conversion shows converted files once it
    // has ended but selected files while it runs, and a script task shows selected files even when
    // done.
    const struct {
        int type;
        ArxTaskState state;
        const wchar_t* title;
    } cases[] = {
        {kConvert, TaskEnded, L"Converted Files"},
        {kPrint, TaskFailed, L"Printed Files"},
        {kConvert, TaskRunning, L"Selected Files"},
        {kScript, TaskDone, L"Selected Files"},
    };
    for (const auto& [type, state, title] : cases) {
        instance.variables = {{L"__type", type}};
        instance.state = state;
        host.OpenDetails(instance);
        EXPECT_THAT(PageTitles(), ElementsAre(title));
    }
}

TEST_F(Commands, AReplacedPageLivesUntilTheNextSetUp) {
    // Both pages go into the same frame, so the second replaces the first. The replaced window
    // must stay valid all the same, and the next set-up then destroys the two together.
    const driver::HostFrame frame;
    const HWND first = host.Send(CmdDetails, instance.Identity(), frame.Handle()).page->window;
    const HWND second = host.Send(CmdDetails, instance.Identity(), frame.Handle()).page->window;
    EXPECT_TRUE(IsWindow(first) && IsWindow(second));

    host.OpenSetup(setup);
    EXPECT_FALSE(IsWindow(first) || IsWindow(second));
}

}  // namespace
