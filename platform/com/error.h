// Failures are thrown as COM errors inside, and become an HRESULT once, at the boundary.
#pragma once

#include <windows.h>

#include <comdef.h>
#include <ole2.h>

#include <exception>
#include <initializer_list>
#include <string>
#include <type_traits>

namespace com {

// A COM error that is also a standard exception. Error() is the HRESULT; ErrorInfo() may carry a description, and
// Operation() names what was being done, as a user reads it ("Reporting the task's progress").
class Exception : public _com_error, public std::exception {
public:
    // Takes over the reference to `info`.
    explicit Exception(HRESULT result, IErrorInfo* info = nullptr) noexcept;
    Exception(HRESULT result, IErrorInfo* info, std::wstring operation) noexcept;
    const char* what() const noexcept override { return what_; }
    // Empty when nothing named it.
    const std::wstring& Operation() const noexcept { return operation_; }

private:
    char what_[sizeof "COM error 0x00000000"];
    std::wstring operation_;
};

[[noreturn]] void Throw(HRESULT result);
[[noreturn]] void Throw(HRESULT result, const wchar_t* operation);

// GetLastError as a failure code, even when the failing call set none.
HRESULT LastError() noexcept;

// Throws a failure. A success is handed on, so that S_FALSE can be told from S_OK.
inline HRESULT Check(HRESULT result) {
    if (FAILED(result)) Throw(result);
    return result;
}

// Check that names the operation whose result it is.
inline HRESULT Check(HRESULT result, const wchar_t* operation) {
    if (FAILED(result)) Throw(result, operation);
    return result;
}

// The first failure among the results; without one, the last result.
HRESULT FirstFailure(std::initializer_list<HRESULT> results) noexcept;

// Throws the last error unless a Windows call succeeded.
inline void CheckWin32(bool succeeded) {
    if (!succeeded) Throw(LastError());
}

// Throws E_POINTER for a null pointer.
template <class T>
T& Require(T* pointer) {
    if (!pointer) Throw(E_POINTER);
    return *pointer;
}

// The HRESULT of the exception that is being handled, whatever its type.
HRESULT CaughtResult() noexcept;

// As CaughtResult, and leaves the error's description with the thread for the caller to fetch.
HRESULT ReportCaught() noexcept;

// The description that the exception being handled carries; empty when it has none.
std::wstring CaughtDescription() noexcept;

// The operation that the exception being handled names; empty when it names none.
std::wstring CaughtOperation() noexcept;

// Throws the exception being handled on, naming `operation` unless it names an operation already: the innermost one
// that knew what it was doing tells best what failed.
[[noreturn]] void RethrowIn(const wchar_t* operation);

// Runs the body, and has what it throws name `operation`.
//
//     com::InOperation(kListingFiles, [&] { files_.BuildFileList(...); });
template <class Body>
decltype(auto) InOperation(const wchar_t* operation, Body&& body) {
    try {
        return body();
    } catch (...) {
        RethrowIn(operation);
    }
}

// What a caught failure tells of itself besides its code.
struct FailureAccount {
    std::wstring operation;
    std::wstring description;
};

namespace detail {

template <class Body>
HRESULT Invoke(Body& body) {
    if constexpr (std::is_void_v<decltype(body())>) {
        body();
        return S_OK;
    } else {
        static_assert(std::is_same_v<decltype(body()), HRESULT>, "the body returns an HRESULT or nothing");
        return body();
    }
}

template <class Body>
HRESULT Run(Body& body, HRESULT (&on_exception)() noexcept) noexcept {
    try {
        return Invoke(body);
    } catch (...) {
        return on_exception();
    }
}

}  // namespace detail

// The body's own HRESULT (S_OK if it returns nothing), or that of whatever it throws.
template <class Body>
HRESULT Attempt(Body&& body) noexcept {
    return detail::Run(body, CaughtResult);
}

// Attempt that also gives the account of what the body throws, and leaves `account` alone otherwise.
template <class Body>
HRESULT Attempt(Body&& body, FailureAccount& account) noexcept {
    try {
        return detail::Invoke(body);
    } catch (...) {
        account = {CaughtOperation(), CaughtDescription()};
        return CaughtResult();
    }
}

// Attempt for the body of an export or a COM method, which no exception may leave.
template <class Body>
HRESULT Boundary(Body&& body) noexcept {
    return detail::Run(body, ReportCaught);
}

}  // namespace com
