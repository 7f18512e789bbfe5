#pragma once

#include "sandbox/vault/vault.h"

namespace sandbox {

// Gives the vault windows for picking its files and folders, unless it has pickers already.
void OfferPickers(Vault& vault);

}  // namespace sandbox
