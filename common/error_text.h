// Error codes as texts for the user.
#pragma once

#include <windows.h>

#include <string>

#include "platform/com/error.h"

// Always gives a text: the vault's, in the user's language when its text server runs, or else the system's.
std::wstring ErrorText(HRESULT result, const wchar_t* language = nullptr);

// A numbered text of the vault's text server, or the English one when the server does not give it.
std::wstring TranslateErrorText(int number, const wchar_t* english, const wchar_t* module, const wchar_t* section,
                                const wchar_t* language);

// What a user is told of a failure: the text that its thrower wrote for it, or else the operation that failed, when
// it is known, and the code's text.
std::wstring FailureText(HRESULT result, const com::FailureAccount& account);
