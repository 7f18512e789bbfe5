#pragma once

#include <windows.h>

namespace ui {

// Makes this module's manifest the active one for a scope, whatever the host's says, so that the controls made in it
// are themed. Every entry point that may show a window needs one; window procedures have theirs already.
class ModuleState {
public:
    ModuleState() noexcept;
    ModuleState(const ModuleState&) = delete;
    ModuleState& operator=(const ModuleState&) = delete;
    ~ModuleState();

private:
    ULONG_PTR cookie_ = 0;
    bool active_ = false;
};

}  // namespace ui
