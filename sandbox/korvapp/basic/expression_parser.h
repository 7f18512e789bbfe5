#pragma once

#include "sandbox/korvapp/basic/scope.h"

namespace sandbox::basic {

Expression ParseExpression(Tokens& tokens, Scope& scope);

// A constant expression's value, in the type given.
Variant ParseConstant(Tokens& tokens, Scope& scope, VARTYPE type = VT_VARIANT);

// A name with its members and indices, which may be the call of a Sub.
Expression ParseReference(Tokens& tokens, Scope& scope);

// The same at the start of a statement, where a call's arguments stand without parentheses.
Expression ParseStatementHead(Tokens& tokens, Scope& scope);

// A plain variable's name.
Expression ParseVariable(Tokens& tokens, Scope& scope);

}  // namespace sandbox::basic
