// Values are OLE Automation's variants, and types are their VARTYPEs. An Object is VT_DISPATCH, null for Nothing.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/com/variant.h"
#include "sandbox/korvapp/basic/errors.h"

namespace sandbox::basic {

using com::Variant;
using Bounds = std::vector<SAFEARRAYBOUND>;

constexpr bool IsArray(VARTYPE type) {
    return (type & VT_ARRAY) != 0;
}

constexpr VARTYPE ElementType(VARTYPE type) {
    return type & VT_TYPEMASK;
}

// What a variable of the type starts with; also Null for VT_NULL.
Variant Blank(VARTYPE type);
Variant LongLong(long long number);

// Stands for an argument that was left out.
Variant Missing();
bool IsMissing(const Variant& value);

// A copy in which vbNullString stays a null pointer.
Variant Copy(const VARIANT& value);

// An object's default value; any other value as it is.
Variant Plain(Variant value);

// Conversions as an assignment makes them.
Variant Convert(Variant value, VARTYPE type);
std::wstring AsText(Variant value);
long AsLong(Variant value);
double AsDouble(Variant value);
bool IsTrue(Variant value);

// Where a variable or an array element lies.
struct Place {
    VARTYPE type;
    void* data;
    std::shared_ptr<void> owner;  // Keeps `data` valid.
    bool temporary = false;       // It holds an expression's value, which nobody reads back.

    Variant Load() const;
    void Store(Variant value) const;
    VARIANT Reference() const;

    // For a Variant the place of what it holds, good until the next Store; otherwise this one.
    Place Contents() const;
};

Place NewPlace(VARTYPE type, Variant value);
Place Temporary(Variant value);

SAFEARRAYBOUND Dimension(long lower, long upper);
Variant NewArray(VARTYPE element_type, Bounds bounds);
Variant ArrayOf(VARTYPE element_type, std::vector<Variant> elements);
std::vector<Variant> ElementsOf(const Variant& array);

// The array stays locked for as long as the element's place is kept.
Place ElementAt(const Place& array, std::vector<LONG> indices);

// `element_type` is VT_EMPTY when the statement names none.
void Redimension(const Place& variable, VARTYPE element_type, const Bounds& bounds, bool preserve);
void Erase(const Place& variable);

}  // namespace sandbox::basic
