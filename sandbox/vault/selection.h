#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/api/record_array.h"
#include "sandbox/vault/store.h"

namespace sandbox {

// A file or a folder that the user has selected.
struct Selected {
    std::wstring path;
    std::wstring configuration;
    std::optional<long> version;  // By default the current one.
    std::wstring spelling;        // Of the local path, as the command gives it; by default the vault's.
    bool is_folder = false;       // A folder also where the vault holds none at the path.
};

// The data array of a command.
RecordArray<CommandDataItem> CommandItems(const Store& store, const std::vector<Selected>& selection);

}  // namespace sandbox
