#include "cad/installation.h"

#include <gtest/gtest.h>

#include "common/api/korvapp.h"
#include "common/api/vault_client.h"
#include "platform/base/text.h"
#include "platform/com/guid.h"
#include "sandbox/korvapp/control.h"
#include "tests/support/scoped_registry.h"

namespace {

using base::RegistryValue;

class InstallationTest : public testing::Test {
protected:
    static std::wstring CommandLineOf(Installation& installation, bool force_regression = false) {
        CLSID class_id{};
        EXPECT_EQ(installation.FindClass(class_id), S_OK);
        const auto command_line = installation.BuildCommandLine(class_id, force_regression);
        EXPECT_EQ(command_line.regression_mode, command_line.text.ends_with(L" /R"));
        return command_line.text;
    }

    static std::wstring CommandLineOf(int year, bool force_regression = false) {
        Installation installation(year);
        return CommandLineOf(installation, force_regression);
    }

    const std::wstring program_ = sandbox::ApplicationFolder() + L"\\KORVAPP.EXE";
    const std::wstring quoted_ = L'"' + program_ + L'"';
    const std::wstring class_key_ = LR"(SOFTWARE\Classes\CLSID\)" + com::GuidText(CLSID_KorvappApplication);
    const std::wstring setup_key_ = base::Format(kKorvappSetupKey, 2020);
};

TEST_F(InstallationTest, AYearsFolderComesBeforeTheRegisteredServer) {
    const ScopedRegistryValue folder(HKEY_LOCAL_MACHINE, setup_key_, L"Korvane Folder",
                                     RegistryValue::Text(LR"(C:\K V\\)"));
    const ScopedRegistryValue location(HKEY_LOCAL_MACHINE, setup_key_, L"Korvane Location",
                                       RegistryValue::Text(LR"(C:\Old)"));
    EXPECT_EQ(CommandLineOf(2020), LR"("C:\K V\KORVAPP.EXE" /B)");
    EXPECT_EQ(CommandLineOf(Installation::kAnyYear), quoted_ + L" /B");

    folder.Set(RegistryValue::Number(1));
    EXPECT_EQ(CommandLineOf(2020), LR"("C:\Old\KORVAPP.EXE" /B)");
    location.Set(std::nullopt);
    EXPECT_EQ(CommandLineOf(2020), quoted_ + L" /B");
}

TEST_F(InstallationTest, AMissingYearGivesWayToTheRegisteredOne) {
    Installation installation(2019);
    EXPECT_EQ(CommandLineOf(installation), quoted_ + L" /B");
    EXPECT_EQ(installation.Year(), 2020);

    const ScopedRegistryValue unnumbered(HKEY_LOCAL_MACHINE, class_key_ + L"\\ProgID", L"",
                                         RegistryValue::Text(kKorvappProgId));
    installation = Installation(2019);
    CommandLineOf(installation);
    EXPECT_EQ(installation.Year(), Installation::kAnyYear);
}

TEST_F(InstallationTest, TheRegisteredProgramIsQuotedAndItsVersionRead) {
    const ScopedRegistryValue no_suite(HKEY_LOCAL_MACHINE, setup_key_, kKorvappSuiteValue, std::nullopt);
    const ScopedRegistryValue server(HKEY_LOCAL_MACHINE, class_key_ + L"\\LocalServer32", L"", std::nullopt);
    const std::pair<std::wstring, std::wstring> cases[] = {
        {program_, quoted_ + L" /B"},
        {quoted_ + L" /x", quoted_ + L" /x /B"},
        {LR"(C:\Program Files\K\KORVAPP.EXE /x)", LR"("C:\Program Files\K\KORVAPP.EXE" /x /R)"},
        {L"", L""},
    };
    for (const auto& [registered, command_line] : cases) {
        server.Set(RegistryValue::Text(registered));
        EXPECT_EQ(CommandLineOf(Installation::kAnyYear), command_line);
    }
}

TEST_F(InstallationTest, RegressionModeCanBeForced) {
    const ScopedRegistryValue forced(HKEY_CURRENT_USER, kVaultClientKey + std::wstring(L"\\KVTaskAddIn"),
                                     L"ForceRegressionMode", RegistryValue::Number(0));
    EXPECT_EQ(CommandLineOf(2020), quoted_ + L" /B");
    EXPECT_EQ(CommandLineOf(2020, true), quoted_ + L" /R");
    forced.Set(RegistryValue::Number(2));
    EXPECT_EQ(CommandLineOf(2020), quoted_ + L" /R");
}

}  // namespace
