// Path fields hold a path inside the vault with "<VaultPath>" in place of the vault's local folder.
#pragma once

#include <string>

#include "common/api/arx.h"
#include "common/api/tessel.h"

// Replaces the vault's root at the start of the text, whatever its case and whatever follows it. Nothing changes when
// the root cannot be read.
void NormalizeVaultPath(TokenEdit& control, IArxVault* vault);

// The example line under a field: its text with the root put back, if that can be read. Throws without a vault.
std::wstring BuildVaultPathExample(const TokenEdit& control, IArxVault* vault);
