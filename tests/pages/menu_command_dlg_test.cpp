#include <gmock/gmock.h>

#include "platform/base/text.h"
#include "resources/pages_ids.h"
#include "tests/support/host_fixture.h"

namespace {

using MenuCommandPage = HostFixture;

TEST_F(MenuCommandPage, ProposesByTypeAndPublishesOnlyWhenDisplayed) {
    host.OpenSetup(setup);
    const HWND page = Page(L"Menu Command");
    EXPECT_EQ(driver::Text(page, IDC_MENU_TEXT), L"Execute Script");
    EXPECT_FALSE(driver::IsEnabled(page, IDC_MENU_TEXT) || driver::IsEnabled(page, IDC_MENU_HELP));
    setup.menu_commands = {{3, L"Old"}};
    EXPECT_TRUE(host.Press().Accepted());
    EXPECT_TRUE(setup.menu_commands.empty());
    EXPECT_EQ(setup.variables.at(L"__menucmd_display").vt, VT_BOOL);

    setup.variables = {{L"__type", 1}};
    host.OpenSetup(setup);
    Inspect("menu_command");
    EXPECT_TRUE(host.Press().Accepted());
    EXPECT_THAT(setup.menu_commands,
                testing::ElementsAre(sandbox::MenuCommand{1, L"Convert Files", 0x4001,
                                                          L"Converts KORVANE files from one format to another"}));
}

TEST_F(MenuCommandPage, ShowsTheStoredCommandEvenWithoutADescription) {
    setup.variables = {{L"__menucmd_display", 1}};
    setup.menu_commands = {{3, L"Mine"}};
    host.OpenSetup(setup);
    const HWND page = Page(L"Menu Command");
    EXPECT_EQ(driver::Text(page, IDC_MENU_TEXT), L"Mine");
    EXPECT_EQ(driver::Text(page, IDC_MENU_HELP), L"");

    driver::Check(page, IDC_MENU_DISPLAY, false);
    EXPECT_TRUE(host.Press().Accepted());
}

// A command that shows nothing on the menu is none, whatever white space it is made of.
TEST_F(MenuCommandPage, RefusesACommandThatShowsNothing) {
    host.OpenSetup(setup);
    const HWND page = Page(L"Menu Command");
    driver::Check(page, IDC_MENU_DISPLAY, true);
    for (const wchar_t* text : {L"", L"   ", L"\t", L" \t \t", L"\u00A0", L"\u3000", L" \u2003\u2009 "}) {
        SCOPED_TRACE(testing::PrintToString(base::Narrow(text, CP_UTF8)));
        driver::Type(page, IDC_MENU_TEXT, text);
        sandbox::Reply reply;
        EXPECT_EQ(driver::Answer(IDOK, [&] { reply = host.Press(); }).text, L"Please enter menu command.");
        EXPECT_FALSE(reply.Accepted());
    }
    driver::Type(page, IDC_MENU_TEXT, L"\u00A0Plot\t");
    EXPECT_TRUE(host.Press().Accepted());
}

}  // namespace
