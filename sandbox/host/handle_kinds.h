// What the task host holds of the system.
#pragma once

#include <map>
#include <string>

namespace sandbox {

// The handles of this process, counted by the name of their kind, such as "Event" or "File".
std::map<std::wstring, int> HandlesByKind();

}  // namespace sandbox
