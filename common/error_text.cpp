#include "common/error_text.h"

#include <algorithm>
#include <optional>

#include "common/api/arx.h"
#include "common/vault_errors.h"
#include "platform/base/handle.h"
#include "platform/base/text.h"
#include "platform/com/get.h"

namespace {

constexpr wchar_t kProduct[] = L"KORVANE VTX";

constexpr DWORD kDatabaseServerNotFound = 0x80040220;
constexpr DWORD kDataSourceNotFound = 0x80040222;
constexpr DWORD kUnsupportedDatabaseServer = 0x8004027C;
constexpr DWORD kNoFormatRouter = 0x8004027D;
constexpr DWORD kUnsupportedSystem = 0x800402D3;

struct CodeRange {
    DWORD first;
    DWORD last;

    constexpr bool Holds(DWORD code) const { return first <= code && code <= last; }
};

constexpr CodeRange kWinInetCodes{0x80072EE0, 0x80072F9D};
constexpr CodeRange kRevisionControlCodes{0x80040432, 0x800404C4};
constexpr CodeRange kDispatchCodes{0x80040200, 0x8004FFFF};

struct WinInetError {
    int number;
    const wchar_t* text;
};

constexpr WinInetError kWinInetErrors[] = {
    {12007, L"The server name could not be resolved."},
    {12029, L"The attempt to connect to the server failed."},
    {12030, L"The connection with the server has been terminated."},
    {12031, L"The connection with the server has been reset."},
    {12163, L"The Internet connection has been lost"},
};

HRESULT SelectModule(IArxTextServer& server, const wchar_t* module, const wchar_t* language) {
    if (!language) return server.SelectModule(com::Bstr(kProduct), com::Bstr(module));
    return com::As<IArxTextServerLanguage>(&server)->SelectModule(com::Bstr(kProduct), com::Bstr(module),
                                                                  com::Bstr(language));
}

std::wstring DatabaseErrorText(DWORD code, const wchar_t* language) {
    const auto translate = [&](int number, const wchar_t* english) {
        return TranslateErrorText(number, english, L"Database", L"Error Messages", language);
    };
    return code == kDatabaseServerNotFound ? translate(207, L"The server was not found.")
                                           : translate(209, L"The ODBC data source was not found.");
}

std::optional<std::wstring> VaultErrorText(DWORD code, const wchar_t* language) {
    const auto translate = [&](int number, const wchar_t* english) {
        return TranslateErrorText(number, english, L"ArxInterface", L"ErrorCodes", language);
    };
    switch (code) {
        case kDatabaseServerNotFound:
        case kDataSourceNotFound:
            return DatabaseErrorText(code, language);
        case kUnsupportedDatabaseServer:
            return translate(183, L"The SQL Server version is not supported by Tavelo.") + L"\n\n" +
                   translate(196, L"Supported versions:") + L"\n  SQL Server 2014 SP03 or later";
        case kNoFormatRouter:
            return L"E_ARX_GET_ARXFORMATROUTER";
        case kUnsupportedSystem:
            return translate(274,
                             L"The operating system version is not supported\n"
                             L"The following is the minimum requirement:") +
                   L"\nWindows XP Service Pack 2\nWindows Server 2003 Service Pack 1";
        default:
            const VaultError* const row = FindVaultError(code);
            if (!row) return std::nullopt;
            return translate(row->text_number, row->english);
    }
}

std::wstring WinInetErrorText(DWORD code) {
    const int number = LOWORD(code);
    const auto known = std::ranges::find(kWinInetErrors, number, &WinInetError::number);
    return known != std::end(kWinInetErrors) ? known->text
                                             : base::Format(L"A WinINet error occured (code=%d).", number);
}

std::optional<std::wstring> SystemErrorText(DWORD code) {
    base::Unique<HLOCAL, LocalFree> buffer;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(buffer.Put()), 0, nullptr);
    if (length == 0) return std::nullopt;
    return base::TrimRight({static_cast<const wchar_t*>(buffer.Get()), length}, L"\r\n");
}

std::wstring UnknownErrorText(DWORD code) {
    return kDispatchCodes.Holds(code) ? base::Format(L"IDispatch error #%d", code - kDispatchCodes.first)
                                      : base::Format(L"Unknown error 0x%0lX", code);
}

}  // namespace

std::wstring ErrorText(HRESULT result, const wchar_t* language) {
    const auto code = static_cast<DWORD>(result);
    if (const auto text = VaultErrorText(code, language)) return *text;
    if (kWinInetCodes.Holds(code)) return WinInetErrorText(code);
    if (kRevisionControlCodes.Holds(code)) {
        return base::Format(L"Archive server revision control error %d (0x0%X)", code - kRevisionControlCodes.first,
                            code);
    }
    return SystemErrorText(code).value_or(UnknownErrorText(code));
}

std::wstring TranslateErrorText(int number, const wchar_t* english, const wchar_t* module, const wchar_t* section,
                                const wchar_t* language) {
    std::wstring text;
    com::Attempt([&] {
        com::Ptr<IArxTextServer> server;
        com::Check(
            CoCreateInstance(CLSID_ArxTextServer, nullptr, CLSCTX_INPROC_SERVER, IID_IArxTextServer, server.PutVoid()));
        if (SelectModule(*server, module, language) != S_OK) return;
        text = com::Get(*server, &IArxTextServer::GetText, number, com::Bstr(section));
    });
    return text.empty() ? english : text;
}

std::wstring FailureText(HRESULT result, const com::FailureAccount& account) {
    if (!account.description.empty()) return account.description;
    const std::wstring reason = ErrorText(result);
    return account.operation.empty() ? reason : base::Format(L"%s failed: %s", account.operation, reason);
}
