// The card values of a Convert task's outputs, and their references to their sources.
#pragma once

#include "common/api/arx.h"
#include "engine/output_table.h"

// Gives each converted file the values that the task's card settings name.
void UpdateOutputCards(IArxVaultEx& vault, IArxTaskInstance& instance, const std::vector<ConvertedFile>& files);

// False when the vault declines the references without a failure.
bool AddReferencesToSource(IArxVault& vault, IArxTaskInstance& instance, const std::vector<ConvertedFile>& files);
