// Errors with a description, which the vault, a dialog or the log can show.
#pragma once

#include <string_view>

#include "platform/com/ptr.h"

// An error object with the text as its description, or none when the system has none to give.
com::Ptr<IErrorInfo> MakeErrorInfo(std::wstring_view text);

[[noreturn]] void ThrowComError(HRESULT result, std::wstring_view text);

// Throws a failure with the error object that the failed call left on the thread, or else with the text.
void CheckDescribed(HRESULT result, std::wstring_view text);
