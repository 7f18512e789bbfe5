#include <gmock/gmock.h>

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

    driver::Type(page, IDC_MENU_TEXT, L"");
    EXPECT_EQ(driver::Answer(IDOK, [&] { host.Press(); }).text, L"Please enter menu command.");
    driver::Check(page, IDC_MENU_DISPLAY, false);
    EXPECT_TRUE(host.Press().Accepted());
}

}  // namespace
