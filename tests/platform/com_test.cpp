/*
 * Checks how failures cross the COM boundary and how registration scripts are carried out.
 * Exceptions become result codes, and an account travels with them that names the failed operation
 * and keeps its description. The registrar tests write under the current user's key and read the
 * registry back, with values of other owners placed beside the script's own so that any damage to
 * them shows.
 */
#include <functional>
#include <new>

#include <gtest/gtest.h>

#include "platform/com/error.h"
#include "platform/com/ptr.h"
#include "platform/com/registrar.h"
#include "tests/support/scoped_registry.h"

namespace {

TEST(Boundary, TurnsAnyExceptionIntoAFailure) {
    EXPECT_EQ(com::Boundary([] { com::Throw(E_ACCESSDENIED); }), E_ACCESSDENIED);
    EXPECT_EQ(com::Boundary([] { throw std::bad_alloc(); }), E_OUTOFMEMORY);
    EXPECT_EQ(com::Boundary([] { throw 7; }), E_UNEXPECTED);
    // A returned code passes through as it is, even a success other than S_OK.
    EXPECT_EQ(com::Boundary([] { return S_FALSE; }), S_FALSE);
}

// The operation that a failure names is the innermost that knew it; its code and description stay as thrown.
TEST(InOperation, NamesTheInnermostOperationThatFailed) {
    // The description travels in an error object, and Detach hands the reference to it over to the
    // exception. This failure names no operation, so the enclosing one does.
    const auto described = [] {
        com::Ptr<ICreateErrorInfo> info;
        EXPECT_EQ(CreateErrorInfo(info.Put()), S_OK);
        info->SetDescription(const_cast<wchar_t*>(L"No room"));
        com::Ptr<IErrorInfo> error;
        info->QueryInterface(IID_IErrorInfo, error.PutVoid());
        throw com::Exception(E_ACCESSDENIED, error.Detach());
    };
    const struct {
        std::function<void()> body;
        HRESULT result;
        com::FailureAccount account;
    } cases[] = {
        {[] { com::Throw(E_ABORT); }, E_ABORT, {L"Outer", L""}},
        {[] { com::Check(E_ABORT, L"Call"); }, E_ABORT, {L"Call", L""}},
        {[] { com::InOperation(L"Inner", [] { com::Throw(E_ABORT); }); }, E_ABORT, {L"Inner", L""}},
        {described, E_ACCESSDENIED, {L"Outer", L"No room"}},
        {[] { throw std::bad_alloc(); }, E_OUTOFMEMORY, {L"Outer", L""}},
        {[] { throw 7; }, E_UNEXPECTED, {L"Outer", L""}},
        {[] { com::Throw(S_FALSE); }, S_FALSE, {L"Outer", L""}},
    };
    for (int row = 0; const auto& [body, result, account] : cases) {
        SCOPED_TRACE(row++);
        // Both fields start with a text that no case expects, so a field that the failure leaves
        // unset cannot pass for an empty one.
        com::FailureAccount caught{L"untouched", L"untouched"};
        EXPECT_EQ(com::Attempt([&] { com::InOperation(L"Outer", body); }, caught), result);
        EXPECT_EQ(caught.operation, account.operation);
        EXPECT_EQ(caught.description, account.description);
    }
    // Only a throw writes to the account. The thrown S_FALSE in the table replaced it, while the
    // returned one leaves it alone.
    com::FailureAccount untouched{L"untouched", L""};
    EXPECT_EQ(com::Attempt([] { return S_FALSE; }, untouched), S_FALSE);
    EXPECT_EQ(untouched.operation, L"untouched");
}

// NoRemove keeps Software when the script is unregistered, and ForceRemove empties Own before it
// is written. KvShared has neither word, yet it must outlive the unregistering while it holds a
// key of someone else.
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
    // The replacement holds a quote, a brace and percent signs, all of which mean something in a
    // script. It has to arrive as plain text, neither ending the quoted value nor being replaced
    // again.
    registrar.AddReplacement(L"WHERE", L"D:\\O'Neil } %x%");

    registrar.Register(kScript);
    EXPECT_EQ(base::ReadRegistryValue(HKEY_CURRENT_USER, own, nullptr), RegistryValue::Text(L"at D:\\O'Neil } %x%"));
    EXPECT_EQ(base::ReadRegistryValue(HKEY_CURRENT_USER, own, L"Count"), RegistryValue::Number(3));
    EXPECT_FALSE(stale.Get());

    registrar.Unregister(kScript);
    // Unregistering what is already gone must not throw, since that would end the test here.
    registrar.Unregister(kScript);
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, own));
    EXPECT_TRUE(foreign.Get());
}

TEST(Registrar, ABadScriptChangesNothing) {
    // In the last script the first block is complete and only the unknown root after it is wrong.
    // KvHalfDone may therefore not be made until the whole script has been read.
    for (const wchar_t* rest :
         {L"", L"x = s 'open }", L"'%UNKNOWN%' }", L"val x }", L"ForceRemove '' }", L"} HKXX { }"}) {
        const std::wstring script = std::wstring(L"HKCU { KvHalfDone ") + rest;
        EXPECT_TRUE(FAILED(com::Attempt([&] { com::Registrar().Register(script); }))) << script;
        EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, L"KvHalfDone")) << script;
    }
}

}  // namespace
