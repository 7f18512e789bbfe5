#include "common/error_text.h"

#include <gtest/gtest.h>

#include "common/api/arx.h"
#include "platform/base/scope_exit.h"
#include "platform/base/text.h"
#include "platform/com/bstr.h"
#include "platform/com/class_factory.h"

namespace {

TEST(ErrorText, GivesEnglishForEveryKindOfCode) {
    const std::pair<DWORD, const wchar_t*> cases[] = {
        {S_FALSE, L"The method was successfully executed but returned 'false'."},
        {E_UNEXPECTED, L"An unspecified error occurred."},
        {0x80040200, L"Login failed because of an invalid user name or password."},
        {0x80040203, L"You don't have permission to perform this action."},
        {0x80040222, L"The ODBC data source was not found."},
        {0x8004027C,
         L"The SQL Server version is not supported by Tavelo.\n\nSupported versions:\n  SQL Server 2014 SP03 or later"},
        {0x80040300, L"The file is referenced by a file '%s' that is checked out on another computer."},
        {0x80040433, L"Archive server revision control error 1 (0x080040433)"},
        {0x800404D5, L"The file that you are trying to access is currently placed in cold storage."},
        {0x80072EE7, L"The server name could not be resolved."},
        {0x80072EE2, L"A WinINet error occured (code=12002)."},
        {0x80070005, L"Access denied."},
        {0x8004FFF0, L"IDispatch error #65008"},
        {0xA0001234, L"Unknown error 0xA0001234"},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(ErrorText(static_cast<HRESULT>(code)), text);
}

// Answers with what it was asked, but has nothing to say about a missing permission.
class EchoingServer final : public com::Object<IArxTextServer> {
    STDMETHODIMP SelectModule(BSTR product, BSTR module) noexcept override {
        selected_ = base::Format(L"%s/%s", product, module);
        return S_OK;
    }

    STDMETHODIMP GetText(LONG number, BSTR section, BSTR* text) noexcept override {
        if (number == 5) return E_FAIL;
        *text = com::NewBstr(base::Format(L"%s/%s/%d", selected_, section, number));
        return S_OK;
    }

    std::wstring selected_;
};

TEST(ErrorText, PrefersTheTextServersText) {
    DWORD cookie = 0;
    com::Check(CoRegisterClassObject(CLSID_ArxTextServer, com::Make<com::ClassFactory<EchoingServer>>().Get(),
                                     CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie));
    const base::ScopeExit revoke([&] { CoRevokeClassObject(cookie); });

    EXPECT_EQ(ErrorText(static_cast<HRESULT>(0x80040221)), L"KORVANE VTX/ArxInterface/ErrorCodes/8");
    EXPECT_EQ(ErrorText(static_cast<HRESULT>(0x80040422)), L"KORVANE VTX/ArxInterface/ErrorCodes/141");
    EXPECT_EQ(ErrorText(static_cast<HRESULT>(0x80040220)), L"KORVANE VTX/Database/Error Messages/207");
    EXPECT_EQ(ErrorText(kArxNoPermission), L"You don't have permission to perform this action.");
    EXPECT_EQ(ErrorText(kArxFileNotFound, L"sv"), L"The file could not be found.");
}

}  // namespace
