/*
 * Creates, converts, stores and indexes Basic's values. Variables and array elements are both
 * reached through a Place: Load copies the value out, and Store converts the new value to the
 * place's type before it swaps it in. Contents looks inside a Variant, so the array functions
 * treat a Variant that holds an array like a typed array variable. A place from ElementAt keeps
 * its array locked, and Store, Redimension and Erase refuse to replace a locked array.
 */
#include "sandbox/korvapp/basic/values.h"

#include <algorithm>
#include <cstring>

#include "platform/com/bstr.h"
#include "sandbox/korvapp/basic/objects.h"

namespace sandbox::basic {
namespace {

// Not for VT_VARIANT, which Load and Store deal with before they ask for a size.
size_t SizeOf(VARTYPE type) {
    switch (type) {
        case VT_UI1:
            return sizeof(BYTE);
        case VT_I2:
        case VT_BOOL:
            return sizeof(SHORT);
        case VT_I4:
        case VT_INT:
        case VT_R4:
            return sizeof(LONG);
        default:
            return sizeof(LONGLONG);
    }
}

SAFEARRAY* ArrayIn(const Place& place) {
    const Place contents = place.Contents();
    return IsArray(contents.type) ? *static_cast<SAFEARRAY**>(contents.data) : nullptr;
}

void RequireResizable(const SAFEARRAY* array) {
    if (array && (array->cLocks > 0 || (array->fFeatures & FADF_FIXEDSIZE))) Raise(kArrayLocked);
}

// Every element, the first index running fastest. The places own nothing.
std::vector<Place> PlacesIn(const SAFEARRAY* array, VARTYPE type) {
    size_t count = array ? 1 : 0;
    for (USHORT i = 0; array && i < array->cDims; ++i) count *= (array->rgsabound + i)->cElements;
    std::vector<Place> places;
    for (size_t i = 0; i < count; ++i) {
        places.push_back({ElementType(type), static_cast<BYTE*>(array->pvData) + i * array->cbElements});
    }
    return places;
}

// Only the upper bound of the last dimension may change. The descriptor lists the dimensions backwards.
void ResizeKeeping(SAFEARRAY& array, Bounds bounds) {
    if (array.cDims != bounds.size()) Raise(kBadSubscript);
    std::ranges::reverse(bounds);
    for (size_t i = 0; i < bounds.size(); ++i) {
        const SAFEARRAYBOUND& old = *(array.rgsabound + i);
        // After the reversal, index 0 is the last dimension, the only one whose count may differ.
        // Going from (1 To 3, 0 To 4) to (1 To 3, 0 To 9) meets 5 and 10 there and passes; a
        // changed lower bound is refused in every dimension.
        if (old.lLbound != bounds[i].lLbound || (i > 0 && old.cElements != bounds[i].cElements)) Raise(kBadSubscript);
    }
    // Reads a single bound, that of the last dimension, which the reversal has put first.
    com::Check(SafeArrayRedim(&array, bounds.data()));
}

class ArrayLock {
public:
    ArrayLock(SAFEARRAY* array, std::shared_ptr<void> owner) : array_(array), owner_(std::move(owner)) {
        com::Check(SafeArrayLock(array_));
    }
    ArrayLock(const ArrayLock&) = delete;
    // Runs before owner_ is released, so the array still exists when it is unlocked.
    ~ArrayLock() { SafeArrayUnlock(array_); }

private:
    SAFEARRAY* array_;
    std::shared_ptr<void> owner_;
};

}  // namespace

Variant Blank(VARTYPE type) {
    Variant value;
    value.llVal = 0;
    if (type != VT_VARIANT) value.vt = type;
    return value;
}

Variant LongLong(long long number) {
    Variant value = Blank(VT_I8);
    value.llVal = number;
    return value;
}

Variant Missing() {
    Variant value = Blank(VT_ERROR);
    value.scode = DISP_E_PARAMNOTFOUND;
    return value;
}

bool IsMissing(const Variant& value) {
    return value.vt == VT_ERROR && value.scode == DISP_E_PARAMNOTFOUND;
}

Variant Copy(const VARIANT& value) {
    return value.vt == VT_BSTR && !value.bstrVal ? Blank(VT_BSTR) : Variant(value);
}

Variant Plain(Variant value) {
    if (value.vt != VT_DISPATCH) return value;
    return GetMember(value, kDefaultMember, {});
}

// The order of the tests matters. A value that already has the type passes untouched, and a
// Variant target takes anything, even Null or an array. An object target accepts only an object.
// For the other types an object first gives way to its default value, and only then are Null,
// arrays and errors refused.
Variant Convert(Variant value, VARTYPE type) {
    if (type == VT_VARIANT || value.vt == type) return value;
    if (type == VT_DISPATCH) Raise(kObjectRequired);
    value = Plain(std::move(value));
    if (value.vt == type) return value;
    if (value.vt == VT_NULL) Raise(kInvalidNull);
    if (IsArray(type) || IsArray(value.vt) || value.vt == VT_ERROR) Raise(kTypeMismatch);
    Variant result;
    // VARIANT_ALPHABOOL makes a Boolean's text True or False instead of -1 or 0.
    com::Check(VariantChangeType(&result, &value, VARIANT_ALPHABOOL, type));
    return result;
}

std::wstring AsText(Variant value) {
    return std::wstring(com::View(Convert(std::move(value), VT_BSTR).bstrVal));
}

long AsLong(Variant value) {
    return Convert(std::move(value), VT_I4).lVal;
}

double AsDouble(Variant value) {
    return Convert(std::move(value), VT_R8).dblVal;
}

bool IsTrue(Variant value) {
    // Null counts as false; without the first test Convert would raise kInvalidNull.
    return value.vt != VT_NULL && Convert(std::move(value), VT_BOOL).boolVal != VARIANT_FALSE;
}

Variant Place::Load() const {
    if (type == VT_VARIANT) return Copy(*static_cast<VARIANT*>(data));
    // Only borrows the bits, hence a plain VARIANT that frees nothing; Copy makes the caller's own
    // value.
    VARIANT view{};
    view.vt = type;
    std::memcpy(&view.llVal, data, SizeOf(type));
    return Copy(view);
}

void Place::Store(Variant value) const {
    // Converting first means that a failure leaves the old contents as they were. It also gives
    // `value` the type of a typed place, by which the old payload is freed after the swap.
    value = Convert(std::move(value), type);
    RequireResizable(ArrayIn(*this));
    // The old contents end up in `value`, which frees them.
    if (type == VT_VARIANT) return std::swap<VARIANT>(*static_cast<VARIANT*>(data), value);
    BYTE* const bytes = static_cast<BYTE*>(data);
    std::swap_ranges(bytes, bytes + SizeOf(type), reinterpret_cast<BYTE*>(&value.llVal));
}

// The reference holds no owner, so something else must keep the data alive while it is used.
VARIANT Place::Reference() const {
    VARIANT reference{};
    reference.vt = VT_BYREF | type;
    reference.byref = data;
    return reference;
}

Place Place::Contents() const {
    if (type != VT_VARIANT) return *this;
    VARIANT& value = *static_cast<VARIANT*>(data);
    return {value.vt, &value.llVal, owner};
}

Place NewPlace(VARTYPE type, Variant value) {
    // Even a typed variable lives in a whole Variant, whose destructor then frees a string, object
    // or array; its place shows just the payload.
    const auto storage = std::make_shared<Variant>(Convert(std::move(value), type));
    const Place place{VT_VARIANT, static_cast<VARIANT*>(storage.get()), storage};
    return type == VT_VARIANT ? place : place.Contents();
}

Place Temporary(Variant value) {
    Place place = NewPlace(VT_VARIANT, std::move(value));
    place.temporary = true;
    return place;
}

SAFEARRAYBOUND Dimension(long lower, long upper) {
    if (upper < lower) Raise(kBadSubscript);
    // Unsigned arithmetic avoids signed overflow on the way: -2 To 2 gives 4 + 1 = 5 elements.
    return {static_cast<ULONG>(upper) - lower + 1, lower};
}

Variant NewArray(VARTYPE element_type, Bounds bounds) {
    // The system counts an array's bytes in 32 bits, and does not notice when they wrap.
    double bytes = sizeof(VARIANT);
    for (const SAFEARRAYBOUND& bound : bounds) bytes *= bound.cElements;
    Variant array = Blank(VT_ARRAY | element_type);
    // The estimate takes each element for a VARIANT, in a double: 65536 by 65536 elements would
    // wrap to 0 in 32 bits, but here exceed LONG_MAX. The pointer then stays null, as it does when
    // the creation fails, so one test covers both.
    if (bytes < LONG_MAX) array.parray = SafeArrayCreate(element_type, bounds.size(), bounds.data());
    if (!array.parray) Raise(kOutOfMemory);
    return array;
}

Variant ArrayOf(VARTYPE element_type, std::vector<Variant> elements) {
    Variant array = NewArray(element_type, {{static_cast<ULONG>(elements.size()), 0}});
    auto element = elements.begin();
    for (const Place& place : PlacesIn(array.parray, element_type)) place.Store(std::move(*element++));
    return array;
}

std::vector<Variant> ElementsOf(const Variant& array) {
    if (!IsArray(array.vt)) Raise(kTypeMismatch);
    std::vector<Variant> elements;
    for (const Place& place : PlacesIn(array.parray, array.vt)) elements.push_back(place.Load());
    return elements;
}

Place ElementAt(const Place& array, std::vector<LONG> indices) {
    SAFEARRAY* const descriptor = ArrayIn(array);
    if (!descriptor || descriptor->cDims != indices.size()) Raise(kBadSubscript);
    void* data = nullptr;
    com::Check(SafeArrayPtrOfIndex(descriptor, indices.data(), &data));
    return {ElementType(array.Contents().type), data, std::make_shared<ArrayLock>(descriptor, array.owner)};
}

void Redimension(const Place& variable, VARTYPE element_type, const Bounds& bounds, bool preserve) {
    SAFEARRAY* const old = ArrayIn(variable);
    RequireResizable(old);
    // With no array there yet, Preserve has nothing to keep and a new array is made.
    if (preserve && old) return ResizeKeeping(*old, bounds);
    variable.Store(NewArray(element_type == VT_EMPTY ? ElementType(variable.type) : element_type, bounds));
}

void Erase(const Place& variable) {
    const Place contents = variable.Contents();
    if (!IsArray(contents.type)) Raise(kTypeMismatch);
    const SAFEARRAY* const array = ArrayIn(contents);
    // A dynamic array goes back to unallocated, which Store refuses while it is locked. A
    // fixed-size one keeps its storage and bounds, and its elements are reset one by one.
    if (!array || !(array->fFeatures & FADF_FIXEDSIZE)) return contents.Store(Blank(contents.type));
    for (const Place& element : PlacesIn(array, contents.type)) element.Store(Blank(element.type));
}

}  // namespace sandbox::basic
