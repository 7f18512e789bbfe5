#pragma once

#include <iterator>
#include <string>

#include "platform/com/error.h"

namespace com {

// The registry's form, in braces.
inline std::wstring GuidText(REFGUID guid) {
    wchar_t text[sizeof "{00000000-0000-0000-0000-000000000000}"];
    StringFromGUID2(guid, text, static_cast<int>(std::size(text)));
    return text;
}

}  // namespace com
