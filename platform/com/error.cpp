#include "platform/com/error.h"

#include <cstdio>
#include <new>
#include <utility>

#include "platform/com/ptr.h"

namespace com {

Exception::Exception(HRESULT result, IErrorInfo* info) noexcept : _com_error(result, info) {
    std::snprintf(what_, sizeof what_, "COM error 0x%08lX", static_cast<unsigned long>(result));
}

Exception::Exception(HRESULT result, IErrorInfo* info, std::wstring operation) noexcept : Exception(result, info) {
    operation_ = std::move(operation);
}

void Throw(HRESULT result) {
    throw Exception(result);
}

void Throw(HRESULT result, const wchar_t* operation) {
    throw Exception(result, nullptr, operation);
}

HRESULT LastError() noexcept {
    const DWORD error = GetLastError();
    return error == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(error);
}

HRESULT FirstFailure(std::initializer_list<HRESULT> results) noexcept {
    HRESULT last = S_OK;
    for (const HRESULT result : results) {
        if (FAILED(last = result)) break;
    }
    return last;
}

HRESULT CaughtResult() noexcept {
    try {
        throw;
    } catch (const _com_error& error) {
        return error.Error();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

std::wstring CaughtDescription() noexcept {
    try {
        throw;
    } catch (const _com_error& error) {
        const Ptr<IErrorInfo> info = Adopt(error.ErrorInfo());
        BSTR description = nullptr;
        if (!info || FAILED(info->GetDescription(&description)) || !description) return {};
        std::wstring text;
        try {
            text = description;
        } catch (...) {
        }
        SysFreeString(description);
        return text;
    } catch (...) {
        return {};
    }
}

std::wstring CaughtOperation() noexcept {
    try {
        throw;
    } catch (const Exception& error) {
        try {
            return error.Operation();
        } catch (...) {
            return {};
        }
    } catch (...) {
        return {};
    }
}

void RethrowIn(const wchar_t* operation) {
    try {
        throw;
    } catch (const Exception& error) {
        if (!error.Operation().empty()) throw;
        throw Exception(error.Error(), error.ErrorInfo(), operation);
    } catch (const _com_error& error) {
        throw Exception(error.Error(), error.ErrorInfo(), operation);
    } catch (...) {
        throw Exception(CaughtResult(), nullptr, operation);
    }
}

HRESULT ReportCaught() noexcept {
    Ptr<IErrorInfo> info;
    try {
        throw;
    } catch (const _com_error& error) {
        info = Adopt(error.ErrorInfo());
    } catch (...) {
        // No description: an earlier call's must not pass for this one's.
    }
    SetErrorInfo(0, info.Get());
    return CaughtResult();
}

}  // namespace com
