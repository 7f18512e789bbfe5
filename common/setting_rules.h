// What a stored setting may hold, beyond its type, and the value that stands in for one that it may not. Every
// setting of a number or a flag that a page, a dialog or the run reads has its rule here.
#pragma once

#include <oaidl.h>

#include <optional>
#include <span>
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
    const wchar_t* label;            // As the page shows it, for a message.
    VARTYPE type;                    // VT_BOOL, VT_I4 or VT_R4
    std::optional<double> fallback;  // None: a refused value reads as absent.
    double lowest;                   // What it allows lies from lowest to highest, both included,
    double highest;
    std::span<const long> choices = {};  // is one of these, when there are any,
    long bits = 0;                       // and holds none but these, when there are any.
};

// None for a setting that takes any value of its type.
const SettingRule* FindSettingRule(std::wstring_view name);

// The value is of the rule's type.
bool IsAllowed(const SettingRule& rule, const VARIANT& value);

// "a whole number from 1 to 999", for a message.
std::wstring DescribeAllowed(const SettingRule& rule);
std::wstring DescribeType(VARTYPE type);
