#pragma once

#include <string>
#include <string_view>

#include "platform/com/error.h"

namespace com {

// A VARIANT that owns its contents. Each constructor stores the one VARTYPE that matches its argument.
class Variant : public VARIANT {
public:
    Variant() noexcept : VARIANT{} { VariantInit(this); }
    Variant(bool value) noexcept;
    Variant(int value) noexcept : Variant(static_cast<long>(value)) {}
    Variant(long value) noexcept;
    Variant(float value) noexcept;
    Variant(double value) noexcept;
    Variant(std::wstring_view text);
    Variant(const std::wstring& text) : Variant(std::wstring_view(text)) {}
    Variant(const wchar_t* text) : Variant(std::wstring_view(text ? text : L"")) {}
    Variant(const void*) = delete;  // Any other pointer would become a bool.
    explicit Variant(IUnknown* object) noexcept;
    explicit Variant(IDispatch* object) noexcept;
    explicit Variant(const VARIANT& other);
    static Variant Date(DATE date) noexcept;

    Variant(const Variant& other) : Variant(static_cast<const VARIANT&>(other)) {}
    Variant(Variant&& other) noexcept : VARIANT(other.Detach()) {}
    Variant& operator=(Variant other) noexcept;
    ~Variant() { VariantClear(this); }

    // Empties the value and returns the place for a method's out parameter.
    VARIANT* Put() noexcept;

    // Hands the contents over to the caller.
    [[nodiscard]] VARIANT Detach() noexcept;
};

// Conversions by OLE Automation's rules; one that fails throws. An empty value gives "", 0 or false.
Variant ChangeType(const VARIANT& value, VARTYPE type);
std::wstring ToText(const VARIANT& value);
long ToInt(const VARIANT& value);
bool ToBool(const VARIANT& value);
float ToFloat(const VARIANT& value);
double ToDouble(const VARIANT& value);

constexpr VARIANT_BOOL ToVariantBool(bool value) {
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

}  // namespace com
