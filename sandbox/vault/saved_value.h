// Values as the vault's database keeps them.
#pragma once

#include "platform/com/variant.h"
#include "sandbox/json.h"

namespace sandbox {

nlohmann::json SavedValue(const VARIANT& value);
com::Variant RestoredValue(const nlohmann::json& saved);

}  // namespace sandbox
