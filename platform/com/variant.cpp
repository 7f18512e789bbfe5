#include "platform/com/variant.h"

#include <utility>

#include "platform/com/bstr.h"

namespace com {

static_assert(sizeof(Variant) == sizeof(VARIANT), "an array of Variant passes as an array of VARIANT");

Variant::Variant(bool value) noexcept : Variant() {
    vt = VT_BOOL;
    boolVal = ToVariantBool(value);
}

Variant::Variant(long value) noexcept : Variant() {
    vt = VT_I4;
    lVal = value;
}

Variant::Variant(float value) noexcept : Variant() {
    vt = VT_R4;
    fltVal = value;
}

Variant::Variant(double value) noexcept : Variant() {
    vt = VT_R8;
    dblVal = value;
}

Variant::Variant(std::wstring_view text) : Variant() {
    bstrVal = NewBstr(text);
    vt = VT_BSTR;
}

Variant::Variant(IUnknown* object) noexcept : Variant() {
    vt = VT_UNKNOWN;
    punkVal = object;
    if (object) object->AddRef();
}

Variant::Variant(IDispatch* object) noexcept : Variant(static_cast<IUnknown*>(object)) {
    vt = VT_DISPATCH;
}

Variant::Variant(const VARIANT& other) : Variant() {
    Check(VariantCopy(this, const_cast<VARIANT*>(&other)));
}

Variant Variant::Date(DATE date) noexcept {
    Variant value(date);
    value.vt = VT_DATE;
    return value;
}

Variant& Variant::operator=(Variant other) noexcept {
    std::swap<VARIANT>(*this, other);
    return *this;
}

VARIANT* Variant::Put() noexcept {
    *this = Variant();
    return this;
}

VARIANT Variant::Detach() noexcept {
    return std::exchange<VARIANT>(*this, VARIANT{});
}

Variant ChangeType(const VARIANT& value, VARTYPE type) {
    Variant result;
    Check(VariantChangeType(&result, const_cast<VARIANT*>(&value), 0, type));
    return result;
}

std::wstring ToText(const VARIANT& value) {
    return std::wstring(View(value.vt == VT_BSTR ? value.bstrVal : ChangeType(value, VT_BSTR).bstrVal));
}

long ToInt(const VARIANT& value) {
    return ChangeType(value, VT_I4).lVal;
}

bool ToBool(const VARIANT& value) {
    return ChangeType(value, VT_BOOL).boolVal != VARIANT_FALSE;
}

float ToFloat(const VARIANT& value) {
    return ChangeType(value, VT_R4).fltVal;
}

double ToDouble(const VARIANT& value) {
    return ChangeType(value, VT_R8).dblVal;
}

}  // namespace com
