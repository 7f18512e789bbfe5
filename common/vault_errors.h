#pragma once

#include <windows.h>

// A result code that the vault's text server has a text for. Codes may share a text.
struct VaultError {
    DWORD code;
    int text_number;
    const wchar_t* english;
};

const VaultError* FindVaultError(DWORD code);
