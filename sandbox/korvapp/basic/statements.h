#pragma once

#include "sandbox/korvapp/basic/scope.h"

namespace sandbox::basic {

// Compiles the scope's current procedure, from the end of its heading to its End.
void CompileBody(Tokens& tokens, Scope& scope);

}  // namespace sandbox::basic
