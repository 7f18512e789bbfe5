#pragma once

#include <string>
#include <vector>

#include "sandbox/json.h"

namespace sandbox {

// The folder that a run leaves its vault, its macros and its report in.
class OutputFolder {
public:
    // Clears away what an earlier run left. Throws BadInput, and touches nothing, if something else is in the way.
    explicit OutputFolder(std::wstring folder);

    std::wstring VaultRoot() const;
    void WriteMacros(const std::vector<std::string>& macros) const;
    void WriteReport(nlohmann::json report) const;

private:
    std::wstring PathOf(const wchar_t* name) const;
    bool HoldsEarlierRun() const;

    std::wstring folder_;
};

}  // namespace sandbox
