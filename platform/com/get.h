#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "platform/com/bstr.h"
#include "platform/com/ptr.h"
#include "platform/com/variant.h"

namespace com {
namespace detail {

template <class... Parameters>
using LastOf = typename decltype((std::type_identity<Parameters>{}, ...))::type;

}  // namespace detail

// Calls a method whose last parameter is its result, and returns that in an owner: a BSTR as std::wstring, an
// interface as Ptr, a VARIANT as Variant. A failure is thrown.
//
//     const std::wstring path = com::Get(*file, &IArxFile::GetLocalPath, folder_id);
template <class Interface, class... Parameters, class... Arguments>
auto Get(std::type_identity_t<Interface>& object, HRESULT (Interface::*method)(Parameters...),
         Arguments&&... arguments) {
    using Result = std::remove_pointer_t<detail::LastOf<Parameters...>>;
    const auto call = [&](Result* out) { Check((object.*method)(std::forward<Arguments>(arguments)..., out)); };

    if constexpr (std::is_same_v<Result, BSTR>) {
        Bstr text;
        call(text.Put());
        return text.Text();
    } else if constexpr (std::is_same_v<Result, VARIANT>) {
        Variant value;
        call(value.Put());
        return value;
    } else if constexpr (std::is_pointer_v<Result>) {
        Ptr<std::remove_pointer_t<Result>> pointer;
        call(pointer.Put());
        return pointer;
    } else {
        Result value{};
        call(&value);
        return value;
    }
}

}  // namespace com
