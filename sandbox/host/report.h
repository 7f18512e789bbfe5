#pragma once

#include <string>

#include "sandbox/host/play.h"
#include "sandbox/json.h"

namespace sandbox {

// What report.json holds for a play that has been performed.
nlohmann::json Report(const Play& play);

// The same in a few lines for a person.
std::wstring Summary(const Play& play);

}  // namespace sandbox
