// What a stored setting may hold, beyond its type, and the value that stands in for one that it may not.
#pragma once

#include <oaidl.h>

#include <string>
#include <string_view>

#include "common/task_var_names.h"

// A Print task's scale, in percent, as its spinners offer it.
inline constexpr int kSmallestScale = 1;
inline constexpr int kLargestScale = 999;
// Its margins, in millimetres: a metre is more than the longer side of the largest paper.
inline constexpr int kLargestMargin = 1000;

struct SettingRule {
    const wchar_t* name;
    VARTYPE type;  // VT_BOOL, VT_I4 or VT_R4
    double fallback;
    double lowest;  // What it allows lies from lowest to highest, both included.
    double highest;
};

// None for a setting that takes any value of its type.
const SettingRule* FindSettingRule(std::wstring_view name);

bool IsAllowed(const SettingRule& rule, double value);

// "a whole number from 1 to 999", for a message.
std::wstring DescribeAllowed(const SettingRule& rule);
std::wstring DescribeType(VARTYPE type);
