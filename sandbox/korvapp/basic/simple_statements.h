#pragma once

#include "sandbox/korvapp/basic/scope.h"

namespace sandbox::basic {

// Compiles a statement that neither jumps nor holds others. A declaration has no action.
Action CompileSimpleStatement(Tokens& tokens, Scope& scope);

}  // namespace sandbox::basic
