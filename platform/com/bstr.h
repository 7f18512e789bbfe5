#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/com/error.h"

namespace com {

// The text of a BSTR that someone else owns. A null one is empty.
inline std::wstring_view View(BSTR text) noexcept {
    return text ? std::wstring_view(text, SysStringLen(text)) : std::wstring_view();
}

// Owns a BSTR, and passes as one to an in parameter.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(std::wstring_view text) : text_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {
        if (!text_) Throw(E_OUTOFMEMORY);
    }
    Bstr(Bstr&& other) noexcept : text_(other.Detach()) {}
    Bstr& operator=(Bstr&& other) noexcept {
        std::swap(text_, other.text_);
        return *this;
    }
    ~Bstr() { SysFreeString(text_); }

    operator BSTR() const noexcept { return text_; }
    std::wstring Text() const { return std::wstring(View(text_)); }

    // Empties the string and returns the place for a method's out parameter.
    BSTR* Put() noexcept {
        SysFreeString(Detach());
        return &text_;
    }

    [[nodiscard]] BSTR Detach() noexcept { return std::exchange(text_, nullptr); }

private:
    BSTR text_ = nullptr;
};

// A new BSTR for an out parameter or a record's field, whose receiver frees it.
[[nodiscard]] inline BSTR NewBstr(std::wstring_view text) {
    return Bstr(text).Detach();
}

}  // namespace com
