#pragma once

#include "sandbox/korvapp/basic/scope.h"

namespace sandbox::basic {

// Compiles the whole text into `scope`.
void CompileModule(Tokens& tokens, Scope& scope);

// The type after As, if there is an As.
std::optional<VARTYPE> ParseAsType(Tokens& tokens, const Scope& scope);

// The lists after Dim or Static, and after Const.
enum class Lifetime { OfScope, OfRun };
void DeclareVariables(Tokens& tokens, Scope& scope, Lifetime lifetime);
void DeclareConstants(Tokens& tokens, Scope& scope);

}  // namespace sandbox::basic
