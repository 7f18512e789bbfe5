// Path fields hold a path inside the vault with "<VaultPath>" in place of the vault's local folder.
#pragma once

#include <string>
#include <string_view>

#include "common/api/arx.h"
#include "common/api/tessel.h"

// Replaces the vault's root at the start of the text by the placeholder, however the text spells the root (letter case,
// short names, a second mapping of its folder), once a separator follows it. A path outside the vault, such as that of
// a folder beside it whose name begins with the root's, or one whose steps lead out of it, stays as it is typed, and so
// does the rest of the text. Nothing changes when the root cannot be read.
void NormalizeVaultPath(TokenEdit& control, IArxVault* vault);

// Whether the text places a path below the vault's folder with the placeholder: a separator follows it. A path that a
// field stored as the placeholder and more of a name, from a folder beside the vault, is that folder's.
bool NamesPlaceInVault(std::wstring_view text);

// The example line under a field: its text with the root put back, if that can be read. Throws without a vault.
std::wstring BuildVaultPathExample(const TokenEdit& control, IArxVault* vault);
