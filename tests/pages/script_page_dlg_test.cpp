#include "pages/script_page_dlg.h"

#include <gmock/gmock.h>

#include "pages/installed_versions.h"
#include "resources/module_ids.h"
#include "resources/pages_ids.h"
#include "tests/support/host_fixture.h"

namespace {

using testing::HasSubstr;

class ScriptPage : public HostFixture {
protected:
    // The form can be resized, and shows it: the grip stands in its corner and answers as that corner.
    static void ExpectGripInTheCorner(HWND form) {
        ASSERT_TRUE(driver::IsVisible(form, IDC_SIZE_GRIP));
        const ui::Window grip(driver::Find(form, IDC_SIZE_GRIP));
        RECT corner = ui::Window(form).ClientRect();
        MapWindowPoints(form, HWND_DESKTOP, reinterpret_cast<POINT*>(&corner), 2);
        EXPECT_EQ(grip.ScreenRect().right, corner.right);
        EXPECT_EQ(grip.ScreenRect().bottom, corner.bottom);
        const POINT inside{corner.right - 2, corner.bottom - 2};
        EXPECT_EQ(grip.Send(WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y)), HTBOTTOMRIGHT);
    }

    void WorkForm(const std::function<void(HWND)>& script) {
        const driver::HostFrame frame;
        driver::WithDialog([&] { EditAdvancedScripting(setup, TaskType::Convert, frame.Handle()); }, script);
    }
};

TEST(InstalledVersions, OnlyReleasesOfKorvaneCount) {
    const std::pair<const wchar_t*, std::optional<int>> cases[] = {
        {L"KORVANE 2019 SP03", 2019},
        {L"Korvane 2019 X64 Edition SP03", 2019},
        {L"KORVANE 2021 PreRelease", 2021},
        {L"KORVANE 2019 Viewer SP03", {}},
        {L"KORVANE 2019 sp03", {}},
        {L"KORVANE 2019 x64 SP03", {}},
        {L"KORVANE 2007 SP01", {}},
        {L"KORVANEX 2019 SP03", {}},
        {L"KORVANE", {}},
    };
    for (const auto& [name, year] : cases) EXPECT_EQ(KorvaneProductYear(name), year) << name;
}

TEST_F(ScriptPage, KeepsALongScriptAndTakesPlaceholdersFromItsMenu) {
    std::wstring script;
    while (script.size() < 200'000) script += L"' \u0416 one of very many lines\r\n";
    setup.variables = {{L"__script", script}, {L"__kv_version", L"2020"}};
    host.OpenSetup(setup);
    const HWND page = Page(L"Script");
    EXPECT_THAT(driver::Items(page, IDC_SCRIPT_VERSION), testing::ElementsAre(L"<Use default>", L"KORVANE 2020"));

    driver::Focus(page, IDC_SCRIPT_TEXT);
    ui::Edit(driver::Find(page, IDC_SCRIPT_TEXT)).Select(0, 0);
    driver::ChooseFromMenu({L"Source File Path"}, [&] { driver::Click(page, IDC_SCRIPT_INSERT); });
    EXPECT_TRUE(host.Press().Accepted());
    EXPECT_TRUE(setup.Text(L"__script") == L"<Filepath>" + script);
    EXPECT_EQ(setup.variables.at(L"__kv_version").lVal, 2020);
    EXPECT_EQ(setup.Text(L"__type"), L"3");
}

TEST_F(ScriptPage, IsSavedForATaskOfAnUnknownTypeToo) {
    setup.variables = {{L"__type", 0}};
    host.OpenSetup(setup);
    driver::Type(Page(L"Script"), IDC_SCRIPT_TEXT, L"mine");
    EXPECT_TRUE(host.Press().Accepted());
    EXPECT_EQ(setup.Text(L"__script"), L"mine");
    EXPECT_EQ(setup.Text(L"__type"), L"0");
}

TEST_F(ScriptPage, FormResetsToTheTemplateOnlyWhenConfirmed) {
    WorkForm([](HWND form) { driver::Click(form, IDOK); });
    const std::wstring original = *setup.Text(L"__script");
    EXPECT_THAT(original, HasSubstr(L"Default Convert Task Script"));

    WorkForm([&](HWND form) {
        EXPECT_FALSE(driver::IsEnabled(form, IDC_SCRIPT_RESET));
        driver::ExpectSoundLayout(form);
        driver::Screenshot(form, "advanced_scripting");
        driver::Type(form, IDC_SCRIPT_TEXT, L"mine");
        driver::Answer(IDNO, [&] { driver::Click(form, IDC_SCRIPT_RESET); });
        EXPECT_EQ(driver::Text(form, IDC_SCRIPT_TEXT), L"mine");
        driver::Answer(IDYES, [&] { driver::Click(form, IDC_SCRIPT_RESET); });
        EXPECT_TRUE(driver::Text(form, IDC_SCRIPT_TEXT) == original);
        EXPECT_FALSE(driver::IsEnabled(form, IDC_SCRIPT_RESET));

        ExpectGripInTheCorner(form);
        ui::Window(form).Resize(1000, 800);
        driver::ExpectSoundLayout(form);
        ExpectGripInTheCorner(form);
        const RECT before = ui::Window(form).ScreenRect();
        driver::Drag(form, IDC_SIZE_GRIP, {-60, -40});
        const RECT after = ui::Window(form).ScreenRect();
        EXPECT_EQ(ui::Width(after), ui::Width(before) - 60);
        EXPECT_EQ(ui::Height(after), ui::Height(before) - 40);
        ExpectGripInTheCorner(form);
        driver::Type(form, IDC_SCRIPT_TEXT, L"cancelled");
    });
    EXPECT_TRUE(setup.Text(L"__script") == original);
}

TEST_F(ScriptPage, FormChangesTheTypeAndWithItTheScript) {
    setup.variables = {{L"__type", 1}, {L"__script", L"mine"}};
    WorkForm([](HWND form) {
        EXPECT_TRUE(driver::IsEnabled(form, IDC_SCRIPT_RESET));
        driver::Choose(form, IDC_SCRIPT_TYPE, L"Printing");
        EXPECT_THAT(driver::Answer(IDOK, [&] { driver::Click(form, IDOK); }).text, HasSubstr(L"You must restart"));
    });
    EXPECT_EQ(setup.Text(L"__type"), L"2");
    EXPECT_THAT(*setup.Text(L"__script"), HasSubstr(L"Default Print Task Script"));
}

TEST_F(ScriptPage, FormDoesNotHideAFailedLoadOrSave) {
    vault.calls.Fail({.at = "IArxTaskSetup::WriteValue", .result = E_ACCESSDENIED});
    EXPECT_EQ(com::Attempt([&] { WorkForm([](HWND form) { driver::Click(form, IDOK); }); }), E_ACCESSDENIED);
    vault.calls.Fail({.at = "IArxTaskSetup::ReadValue"});
    EXPECT_EQ(com::Attempt([&] { EditAdvancedScripting(setup, TaskType::Print, nullptr); }), E_FAIL);

    EXPECT_EQ(driver::Answer(IDOK, [] { EXPECT_EQ(LoadScriptTemplate(IDR_EMPTY_MACRO + 1), L""); }).text,
              L"Could not find Script resource!");
}

}  // namespace
