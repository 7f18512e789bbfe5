#include "cad/startup_entries.h"

#include <list>

#include <gtest/gtest.h>

#include "tests/support/scoped_registry.h"

namespace {

using base::RegistryValue;

const std::wstring kAddIns = LR"(Software\Korvane\AddInsStartup\)";
const std::wstring kPrograms = LR"(Software\Korvane\Startup\Applications\)";

TEST(StartupEntries, AreOffForTheRunAndThenExactlyAsTheyWere) {
    const auto number = RegistryValue::Number;
    const RegistryValue empty = RegistryValue::Text(L"");
    const RegistryValue binary{REG_BINARY, std::string("\1\0\0\0", 4)};
    const struct {
        std::wstring key;
        RegistryValue before;
        RegistryValue during;
    } cases[] = {
        {kAddIns + L"On", number(1), number(0)},
        {kAddIns + L"Off", number(0), number(0)},
        {kAddIns + L"Two", number(2), number(2)},
        {kAddIns + L"Text", RegistryValue::Text(L"1"), empty},
        {kAddIns + L"Binary", binary, binary},
        {kPrograms + L"Expanding", RegistryValue::Text(LR"(%windir%\a.exe)", REG_EXPAND_SZ), empty},
        {kPrograms + L"Long", RegistryValue::Text(std::wstring(400, L'x')), empty},
        {kPrograms + L"Empty", RegistryValue::Text(L"", REG_EXPAND_SZ), RegistryValue::Text(L"", REG_EXPAND_SZ)},
    };
    std::list<ScopedRegistryValue> values;
    for (const auto& entry : cases) values.emplace_front(HKEY_CURRENT_USER, entry.key, L"", entry.before);
    const auto stored = [](const std::wstring& key) { return base::ReadRegistryValue(HKEY_CURRENT_USER, key, L""); };

    StartupEntries entries;
    entries.DisableStartupKeys();
    for (const auto& entry : cases) EXPECT_EQ(stored(entry.key), entry.during) << entry.key;
    entries.RestoreStartupKeys();
    for (const auto& entry : cases) EXPECT_EQ(stored(entry.key), entry.before) << entry.key;
}

TEST(StartupEntries, OneThatTheUserSwitchedOffBetweenRunsStaysOff) {
    const ScopedRegistryValue entry(HKEY_CURRENT_USER, kAddIns + L"Mine", L"", RegistryValue::Number(1));
    StartupEntries entries;
    entries.DisableStartupKeys();
    entries.RestoreStartupKeys();

    entry.Set(RegistryValue::Number(0));
    entries.DisableStartupKeys();
    entries.RestoreStartupKeys();
    EXPECT_EQ(entry.Get(), RegistryValue::Number(0));
}

}  // namespace
