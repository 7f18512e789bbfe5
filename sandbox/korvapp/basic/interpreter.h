// The macro engine: an interpreter for the part of VBA that task scripts use. The whole text is checked before any of
// it runs, and what is not supported is refused like a syntax error.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/com/ptr.h"

namespace sandbox::basic {

struct Failure {
    enum class Kind { Syntax, NoSuchProcedure, Runtime };
    Kind kind;
    int line;     // From 1; 0 when no line is to blame.
    long number;  // Err.Number of a run-time error.
    std::wstring reason;
    std::wstring text;  // The line to blame as written, without the blanks around it.
};

// What the application tells of a failure: the error, its line and that line's text.
std::wstring Describe(const Failure& failure);

// The objects that a macro knows by name, such as "Application".
using Globals = std::map<std::wstring, com::Ptr<IDispatch>>;

// Runs a procedure that needs no arguments, and counts the statements that ran.
std::optional<Failure> Run(std::wstring_view source, std::wstring_view procedure, const Globals& globals,
                           long long* statements = nullptr);

}  // namespace sandbox::basic
