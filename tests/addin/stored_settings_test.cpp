// Stored settings that the pages cannot take, on every page that reads them.
#include <gmock/gmock.h>

#include "tests/support/host_fixture.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class StoredSettings : public HostFixture {
protected:
    StoredSettings() { host.attended = false; }

    // What the set-up saves, OK pressed at once; the messages that it showed are in the host.
    sandbox::Values SetUp(const sandbox::Values& stored) {
        setup.variables = stored;
        host.messages.clear();
        EXPECT_TRUE(host.Conclude(host.OpenSetup(setup)).Accepted());
        return setup.variables;
    }
};

TEST_F(StoredSettings, AValueThatAPageCannotTakeIsNamedShownAsItsDefaultAndSaved) {
    const sandbox::Values print{{L"__type", 2}, {L"__printer_prname", L"Laser"}};
    const sandbox::Values convert{{L"__type", 1}};
    const sandbox::Values script{{L"__type", 3}};
    const struct {
        const sandbox::Values& task;
        const wchar_t* name;
        com::Variant stored;
        const wchar_t* named;
    } cases[] = {
        {print, L"__printer_usedrwnfo", L"yes", L"\"yes\", not True or False"},
        {print, L"__printer_scalefit", L"yes", L"\"yes\", not True or False"},
        {print, L"__printer_scalevalue", L"", L"\"\", not a whole number from 1 to 999"},
        {print, L"__printer_scalevalue", 1500, L"\"1500\", not a whole number from 1 to 999"},
        {print, L"__printer_prseltype", 3, L"\"3\", not a whole number from 0 to 2"},
        {print, L"__printer_prseltype", -1, L"\"-1\", not a whole number from 0 to 2"},
        {print, L"__printer_deforientation", 7, L"\"7\", not a whole number from 0 to 1"},
        {print, L"__printer_margintype", L"some", L"\"some\", not a whole number from 0 to 2"},
        {print, L"__printer_margintop", L"wide", L"\"wide\", not a number from 0 to 1000"},
        {print, L"__printer_marginleft", -5.0f, L"\"-5\", not a number from 0 to 1000"},
        {print, L"__printer_footertype", 9, L"\"9\", not a whole number from 0 to 2"},
        {print, L"__printer_showprintdlg", L"yes", L"\"yes\", not True or False"},
        {print, L"__printer_autoselectrefstype", 4, L"\"4\", not a whole number from 0 to 3"},
        {print, L"__printer_refversiontype", L"", L"\"\", not a whole number from 0 to 2"},
        {print, L"__menucmd_display", L"yes", L"\"yes\", not True or False"},
        {convert, L"SourceRefs", L"yes", L"\"yes\", not a whole number"},
        {convert, L"OutputConfs", L"all", L"\"all\", not a whole number"},
        {convert, L"AsmThemeAndViewsChecks", L"", L"\"\", not a whole number"},
        {convert, L"ReplaceOutput", L"yes", L"\"yes\", not True or False"},
        {script, L"__kv_version", L"latest", L"\"latest\", not a whole number"},
    };
    for (const auto& [task, name, stored, named] : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        const com::Variant fresh = SetUp(task).at(name);
        EXPECT_THAT(host.messages, testing::IsEmpty());

        sandbox::Values given = task;
        given[name] = stored;
        const com::Variant saved = SetUp(given).at(name);
        ASSERT_THAT(host.messages, ElementsAre(HasSubstr(std::wstring(name) + L" holds " + named + L".")));
        EXPECT_THAT(host.messages[0], testing::StartsWith(L"Some of the stored settings of this task cannot be read."));
        EXPECT_EQ(saved.vt, fresh.vt);
        EXPECT_EQ(com::ToText(saved), com::ToText(fresh));
    }
}

TEST_F(StoredSettings, AllThatCannotBeTakenAreNamedInOneMessage) {
    host.attended = true;
    setup.variables = {{L"__type", 2},
                       {L"__printer_prname", L"Laser"},
                       {L"__printer_scalefit", L"yes"},
                       {L"__printer_scalevalue", L""},
                       {L"__printer_margintop", L"wide"}};
    const driver::ShownMessage message = driver::Answer(
        IDOK, [&] { host.OpenSetup(setup); }, "set_up_refused_settings");
    EXPECT_EQ(message.text,
              L"Some of the stored settings of this task cannot be read. Each shows its default, which OK saves:\n\n"
              L"__printer_scalefit holds \"yes\", not True or False.\n"
              L"__printer_scalevalue holds \"\", not a whole number from 1 to 999.\n"
              L"__printer_margintop holds \"wide\", not a number from 0 to 1000.");
    EXPECT_EQ(message.caption, L"KORVANE VTX Administration");
    Page(L"Paper Size, Scale and Orientation");
    Inspect("print_paper_refused");
    EXPECT_TRUE(host.Press().Accepted());
}

}  // namespace
