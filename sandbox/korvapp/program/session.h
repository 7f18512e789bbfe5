#pragma once

#include <string>
#include <vector>

#include "sandbox/korvapp/program/director.h"
#include "sandbox/korvapp/program/settings.h"

namespace sandbox {

// What all objects of the process share. It outlives them.
struct Session {
    Director director;
    Settings settings;
    std::vector<std::wstring> messages;
    bool in_macro = false;
};

}  // namespace sandbox
