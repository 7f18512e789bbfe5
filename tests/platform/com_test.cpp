#include <gtest/gtest.h>

#include "platform/com/error.h"
#include "platform/com/registrar.h"
#include "tests/support/scoped_registry.h"

namespace {

TEST(Boundary, TurnsAnyExceptionIntoAFailure) {
    EXPECT_EQ(com::Boundary([] { com::Throw(E_ACCESSDENIED); }), E_ACCESSDENIED);
    EXPECT_EQ(com::Boundary([] { throw std::bad_alloc(); }), E_OUTOFMEMORY);
    EXPECT_EQ(com::Boundary([] { throw 7; }), E_UNEXPECTED);
    EXPECT_EQ(com::Boundary([] { return S_FALSE; }), S_FALSE);
}

constexpr wchar_t kScript[] =
    LR"(HKCU { NoRemove Software {
    KvShared { ForceRemove Own = s 'at %WHERE%' { val Count = d '3' } }
} })";

TEST(Registrar, ReplacesItsOwnKeysAndSparesThoseOfOthers) {
    using base::RegistryValue;
    const std::wstring shared = L"Software\\KvShared", own = shared + L"\\Own";
    const ScopedRegistryValue foreign(HKEY_CURRENT_USER, shared + L"\\Foreign", nullptr, RegistryValue::Number(1));
    const ScopedRegistryValue stale(HKEY_CURRENT_USER, own, L"Stale", RegistryValue::Number(1));
    com::Registrar registrar;
    registrar.AddReplacement(L"WHERE", L"D:\\O'Neil } %x%");

    registrar.Register(kScript);
    EXPECT_EQ(base::ReadRegistryValue(HKEY_CURRENT_USER, own, nullptr), RegistryValue::Text(L"at D:\\O'Neil } %x%"));
    EXPECT_EQ(base::ReadRegistryValue(HKEY_CURRENT_USER, own, L"Count"), RegistryValue::Number(3));
    EXPECT_FALSE(stale.Get());

    registrar.Unregister(kScript);
    registrar.Unregister(kScript);
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, own));
    EXPECT_TRUE(foreign.Get());
}

TEST(Registrar, ABadScriptChangesNothing) {
    for (const wchar_t* rest :
         {L"", L"x = s 'open }", L"'%UNKNOWN%' }", L"val x }", L"ForceRemove '' }", L"} HKXX { }"}) {
        const std::wstring script = std::wstring(L"HKCU { KvHalfDone ") + rest;
        EXPECT_TRUE(FAILED(com::Attempt([&] { com::Registrar().Register(script); }))) << script;
        EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, L"KvHalfDone")) << script;
    }
}

}  // namespace
