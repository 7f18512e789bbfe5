// JSON, with wide texts going in and out as UTF-8.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/base/text.h"

template <>
struct nlohmann::adl_serializer<std::wstring> {
    static void to_json(json& value, const std::wstring& text) { value = base::Narrow(text, CP_UTF8); }
    static void from_json(const json& value, std::wstring& text) {
        text = base::Widen(value.get_ref<const std::string&>(), CP_UTF8);
    }
};
