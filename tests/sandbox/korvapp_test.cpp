// KORVAPP.EXE on its own, without the add-in's driver.
#include "common/api/korvapp.h"

#include <gmock/gmock.h>

#include "platform/base/file.h"
#include "platform/base/handle.h"
#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/com/get.h"
#include "sandbox/korvapp/control.h"
#include "tests/support/temp_folder.h"

namespace {

class KorvappTest : public testing::Test {
protected:
    void SetUp() override {
        std::wstring command = base::JoinPath(sandbox::ApplicationFolder(), kKorvappProgram);
        STARTUPINFOW startup{sizeof startup};
        PROCESS_INFORMATION started{};
        com::CheckWin32(
            CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started));
        const base::Handle thread(started.hThread);
        process.Reset(started.hProcess);

        com::Ptr<IRunningObjectTable> table;
        com::Check(GetRunningObjectTable(0, table.Put()));
        com::Ptr<IMoniker> name;
        com::Check(
            CreateItemMoniker(nullptr, base::Format(kKorvappRunningName, started.dwProcessId).c_str(), name.Put()));
        com::Ptr<IUnknown> found;
        while (table->GetObject(name.Get(), found.Put()) != S_OK) {
            ASSERT_EQ(WaitForSingleObject(process.Get(), 10), DWORD{WAIT_TIMEOUT});
        }
        application = com::As<IKorvappApplication>(found);
    }

    // The macro's error code.
    long Execute(const std::string& macro) {
        base::WriteBytes(temp / L"macro.kvb", macro);
        long error = -1;
        const bool ran =
            com::Get(*application, &IKorvappApplication::ExecuteMacroFileEx, com::Bstr(temp / L"macro.kvb"),
                     com::Bstr(L"KVMacro1"), com::Bstr(L"main"), 0, &error);
        EXPECT_EQ(ran, error == 0);
        return error;
    }

    TempFolder temp;
    sandbox::ApplicationControl control{temp / L"journal"};
    base::Handle process;
    com::Ptr<IKorvappApplication> application;
};

TEST_F(KorvappTest, TellsWhyAMacroFailedAndExitsWhenAsked) {
    EXPECT_EQ(Execute("Sub main()\nApplication.Korvapp.SetVisible True\nEnd Sub"), 0);
    EXPECT_EQ(Execute("Sub other()\nEnd Sub"), 6);
    EXPECT_EQ(Execute("Sub main()\n\nIf Then\nEnd Sub"), 20);
    EXPECT_EQ(Execute("Sub main()\nApplication.Korvapp.SetToggle 2061, True\nEnd Sub"), 12);

    const sandbox::ApplicationJournal journal = control.Journal();
    ASSERT_EQ(journal.macro_ends.size(), 4u);
    EXPECT_TRUE(journal.macro_ends[2].failure.starts_with(L"Line 3: "));
    EXPECT_TRUE(journal.macro_ends[3].failure.starts_with(L"Line 2: "));

    EXPECT_EQ(control.Running(), 1);
    EXPECT_EQ(application->ExitApp(), S_OK);
    WaitForSingleObject(process.Get(), INFINITE);
    EXPECT_EQ(control.Running(), 0);
}

TEST_F(KorvappTest, WritesNeitherOverAReadOnlyFileNorIntoAMissingFolder) {
    base::WriteBytes(temp / L"Part.igs", "");
    base::WriteBytes(temp / L"Locked.pdf", "kept");
    SetFileAttributesW((temp / L"Locked.pdf").c_str(), FILE_ATTRIBUTE_READONLY);
    long outcome = 0;
    const auto part = com::Get(*application, &IKorvappApplication::ImportFile, com::Bstr(temp / L"Part.igs"), &outcome);

    const std::pair<const wchar_t*, long> cases[] = {{L"New.pdf", 0},
                                                     {L"Locked.pdf", kvSaveNotWritten},
                                                     {L"Missing\\New.pdf", kvSaveNotWritten},
                                                     {L"New.masm", kvSaveWrongFormat}};
    for (const auto& [name, expected] : cases) {
        long errors = 0;
        long warnings = 0;
        com::Get(*part, &IKorvappModelDoc::SaveAs, com::Bstr(temp / name), 0, nullptr, &errors, &warnings);
        EXPECT_EQ(errors, expected) << base::Narrow(name, CP_UTF8);
    }
    EXPECT_EQ(base::ReadBytes(temp / L"Locked.pdf"), "kept");
    EXPECT_THAT(base::ReadBytes(temp / L"New.pdf").value(), testing::HasSubstr("Part.igs"));
}

}  // namespace
