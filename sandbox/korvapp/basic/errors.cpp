#include "sandbox/korvapp/basic/errors.h"

namespace sandbox::basic {
namespace {

constexpr struct {
    long number;
    const wchar_t* description;
    HRESULT results[2];
} kErrors[] = {
    {kInvalidCall, L"Invalid procedure call or argument", {E_INVALIDARG}},
    {kOverflow, L"Overflow", {DISP_E_OVERFLOW}},
    {kOutOfMemory, L"Out of memory", {E_OUTOFMEMORY}},
    {kBadSubscript, L"Subscript out of range", {DISP_E_BADINDEX}},
    {kArrayLocked, L"This array is fixed or temporarily locked", {DISP_E_ARRAYISLOCKED}},
    {kDivisionByZero, L"Division by zero", {DISP_E_DIVBYZERO}},
    {kTypeMismatch, L"Type mismatch", {DISP_E_TYPEMISMATCH, DISP_E_BADVARTYPE}},
    {kResumeWithoutError, L"Resume without error"},
    {kOutOfStack, L"Out of stack space"},
    {kBadFileNumber, L"Bad file name or number"},
    {kFileNotFound, L"File not found"},
    {kBadFileMode, L"Bad file mode"},
    {kFileAlreadyOpen, L"File already open"},
    {kFileExists, L"File already exists"},
    {kInputPastEnd, L"Input past end of file"},
    {kPermissionDenied, L"Permission denied", {E_ACCESSDENIED}},
    {kFileAccess, L"Path/File access error"},
    {kPathNotFound, L"Path not found"},
    {kObjectNotSet, L"Object variable or With block variable not set"},
    {kLoopNotInitialized, L"For loop not initialized"},
    {kBadPattern, L"Invalid pattern string"},
    {kInvalidNull, L"Invalid use of Null"},
    {kObjectRequired, L"Object required"},
    {kCannotCreateObject, L"ActiveX component can't create object"},
    {kNoSuchMember, L"Object doesn't support this property or method", {DISP_E_UNKNOWNNAME, DISP_E_MEMBERNOTFOUND}},
    {kArgumentNotOptional, L"Argument not optional", {DISP_E_PARAMNOTOPTIONAL}},
    {kWrongArgumentCount, L"Wrong number of arguments or invalid property assignment", {DISP_E_BADPARAMCOUNT}},
    {kNoDllEntry, L"Can't find DLL entry point"},
};

}  // namespace

RuntimeError ErrorOf(long number) {
    for (const auto& error : kErrors) {
        if (error.number == number) return {number, error.description};
    }
    return {number, number < 0 ? L"Automation error" : L"Application-defined or object-defined error"};
}

RuntimeError ErrorOfResult(HRESULT result) {
    if (HRESULT_FACILITY(result) == FACILITY_CONTROL) return ErrorOf(HRESULT_CODE(result));
    for (const auto& error : kErrors) {
        if (error.results[0] == result || error.results[1] == result) return ErrorOf(error.number);
    }
    return ErrorOf(result);
}

void Raise(long number) {
    throw ErrorOf(number);
}

RuntimeError CaughtError() {
    try {
        throw;
    } catch (const RuntimeError& error) {
        return error;
    } catch (const std::exception&) {
        return ErrorOfResult(com::CaughtResult());
    }
}

}  // namespace sandbox::basic
