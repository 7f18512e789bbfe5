// The language's built-in functions and constants, found by their names in lower case.
#pragma once

#include "sandbox/korvapp/basic/machine.h"

namespace sandbox::basic {

// The arguments of a built-in function.
struct Inputs {
    Machine& machine;
    std::vector<Variant> values;

    bool Has(size_t i) const { return i < values.size() && !IsMissing(values[i]); }
    std::wstring Text(size_t i, const wchar_t* otherwise = L"") const { return Has(i) ? AsText(values[i]) : otherwise; }
    long Long(size_t i, long otherwise = 0) const { return Has(i) ? AsLong(values[i]) : otherwise; }
};

// As a result type: a Variant that holds a text, or a String when the name is written with "$".
inline constexpr VARTYPE kVariantText = VT_LPWSTR;

struct Builtin {
    std::wstring_view key;
    size_t required;
    size_t allowed;
    VARTYPE result;
    Variant (*call)(const Inputs&);
};

const Builtin* FindBuiltin(std::wstring_view key);
std::optional<Variant> FindConstant(std::wstring_view key);

// The type that follows As.
std::optional<VARTYPE> FindType(std::wstring_view key);

}  // namespace sandbox::basic
