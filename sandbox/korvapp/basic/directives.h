#pragma once

#include "sandbox/korvapp/basic/machine.h"
#include "sandbox/korvapp/basic/tokens.h"

namespace sandbox::basic {

// The tokens of the lines that #If leaves in, for a 64-bit host. The others may hold anything.
Tokens ReadActiveLines(std::wstring_view source, Machine& machine);

}  // namespace sandbox::basic
