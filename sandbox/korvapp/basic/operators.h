#pragma once

#include "sandbox/korvapp/basic/values.h"

namespace sandbox::basic {

// Option Compare. The numbers are those of vbBinaryCompare and vbTextCompare.
enum class Comparison { Binary, Text };

int CompareText(std::wstring_view left, std::wstring_view right, Comparison comparison);

// An operand's declared type decides, among other things, whether "10" is more than 9.
struct Operand {
    Variant value;
    VARTYPE declared;
};

enum class Precedence { Imp, Eqv, Xor, Or, And, Not, Relation, Join, Sum, Mod, WholeDivision, Product, Sign, Power };

struct Operator {
    std::wstring_view key;
    Precedence precedence;
    Variant (*apply)(Operand left, Operand right, Comparison comparison);
    VARTYPE (*type)(VARTYPE left, VARTYPE right);
};

const Operator* FindOperator(std::wstring_view key);

// A value as arithmetic takes it: text as a Double, Empty as an Integer.
Variant AsNumber(Variant value);

// Applies one of OLE Automation's functions of one number.
Variant Calculate(HRESULT(WINAPI* function)(VARIANT*, VARIANT*), Variant value);

}  // namespace sandbox::basic
