#include "common/texts.h"

#include <gtest/gtest.h>

#include "common/api/vault_client.h"
#include "platform/com/error.h"
#include "tests/support/scoped_registry.h"

namespace {

TEST(Texts, StringManagerIsLoadedFromTheClientFolderAtFirstUse) {
    EXPECT_FALSE(GetModuleHandleW(L"Lingrel.dll"));
    EXPECT_EQ(Translate(texts::kLogs), L"Logs");
    EXPECT_TRUE(GetModuleHandleW(L"Lingrel.dll"));
}

TEST(Texts, MissingStringManagerGivesEnglishOrAnError) {
    const ScopedRegistryValue no_location(HKEY_LOCAL_MACHINE, kVaultClientKey, kVaultClientLocationValue, {});
    EXPECT_EQ(Translate(texts::kLogs), L"Logs");
    EXPECT_EQ(com::Attempt([] { StringFileScope(); }), HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND));
}

}  // namespace
