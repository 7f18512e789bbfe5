// Declare: functions of a DLL that take whole numbers, pointers and ANSI texts.
#pragma once

#include "sandbox/korvapp/basic/machine.h"

namespace sandbox::basic {

bool IsCallableInDll(const Procedure& procedure);
Variant CallDll(const Procedure& procedure, const std::vector<Place>& arguments, Machine& machine);

}  // namespace sandbox::basic
