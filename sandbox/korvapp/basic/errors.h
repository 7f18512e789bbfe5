#pragma once

#include <string>

#include "platform/com/error.h"

namespace sandbox::basic {

struct SyntaxError {
    int line;
    std::wstring reason;
};

struct RuntimeError {
    long number = 0;
    std::wstring description;
    std::wstring source;
    int line = 0;
};

// Thrown by the End statement, past every handler.
struct EndOfRun {};

// The language's own error numbers.
enum ErrorNumber : long {
    kInvalidCall = 5,
    kOverflow = 6,
    kOutOfMemory = 7,
    kBadSubscript = 9,
    kArrayLocked = 10,
    kDivisionByZero = 11,
    kTypeMismatch = 13,
    kResumeWithoutError = 20,
    kOutOfStack = 28,
    kBadFileNumber = 52,
    kFileNotFound = 53,
    kBadFileMode = 54,
    kFileAlreadyOpen = 55,
    kFileExists = 58,
    kInputPastEnd = 62,
    kPermissionDenied = 70,
    kFileAccess = 75,
    kPathNotFound = 76,
    kObjectNotSet = 91,
    kLoopNotInitialized = 92,
    kBadPattern = 93,
    kInvalidNull = 94,
    kObjectRequired = 424,
    kCannotCreateObject = 429,
    kNoSuchMember = 438,
    kArgumentNotOptional = 449,
    kWrongArgumentCount = 450,
    kNoDllEntry = 453,
};

RuntimeError ErrorOf(long number);
RuntimeError ErrorOfResult(HRESULT result);
[[noreturn]] void Raise(long number);

// The exception that is being handled, as the macro sees it. EndOfRun is thrown on.
RuntimeError CaughtError();

}  // namespace sandbox::basic
