#include "common/setting_rules.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "platform/base/text.h"

namespace {

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// The fallbacks are the defaults of the set-up pages, so that a value that is refused shows as a new task has it.
constexpr SettingRule kRules[] = {
    {vars::kPrinterSelectionType, VT_I4, 0, 0, 2},
    {vars::kCopyCount, VT_I4, 1, 1, kUnbounded},
    {vars::kUseDrawingInfo, VT_BOOL, 1, 0, 1},
    // Every paper id that the macro knows, also those that the pages do not offer.
    {vars::kDefaultPaperSize, VT_I4, 10, -1, 12},
    {vars::kUserSizeChange, VT_BOOL, 1, 0, 1},
    {vars::kDefaultOrientation, VT_I4, 1, 0, 1},
    {vars::kUserOrientationChange, VT_BOOL, 1, 0, 1},
    {vars::kScaleToFit, VT_BOOL, 1, 0, 1},
    {vars::kScaleValue, VT_I4, 100, kSmallestScale, kLargestScale},
    {vars::kUserScaleChange, VT_BOOL, 1, 0, 1},
    {vars::kMarginType, VT_I4, 1, 0, 2},
    {vars::kMarginTop, VT_R4, 0, 0, kLargestMargin},
    {vars::kMarginBottom, VT_R4, 0, 0, kLargestMargin},
    {vars::kMarginLeft, VT_R4, 0, 0, kLargestMargin},
    {vars::kMarginRight, VT_R4, 0, 0, kLargestMargin},
    {vars::kHeaderType, VT_I4, 1, 0, 2},
    {vars::kFooterType, VT_I4, 1, 0, 2},
    {vars::kShowPrintDialog, VT_BOOL, 1, 0, 1},
    {vars::kAutoSelectReferences, VT_I4, 1, 0, 3},
    {vars::kReferenceVersionType, VT_I4, 2, 0, 2},
};

}  // namespace

const SettingRule* FindSettingRule(std::wstring_view name) {
    const auto found =
        std::ranges::find_if(kRules, [&](const SettingRule& rule) { return base::EqualsNoCase(rule.name, name); });
    return found != std::end(kRules) ? found : nullptr;
}

bool IsAllowed(const SettingRule& rule, double value) {
    if (rule.type == VT_BOOL) return true;
    return value >= rule.lowest && value <= rule.highest;
}

std::wstring DescribeAllowed(const SettingRule& rule) {
    if (rule.type == VT_BOOL) return DescribeType(VT_BOOL);
    const wchar_t* const kind = rule.type == VT_I4 ? L"a whole number" : L"a number";
    const auto lowest = static_cast<long>(rule.lowest);
    if (std::isinf(rule.highest)) return base::Format(L"%s of at least %d", kind, lowest);
    return base::Format(L"%s from %d to %d", kind, lowest, static_cast<long>(rule.highest));
}

std::wstring DescribeType(VARTYPE type) {
    switch (type) {
        case VT_BOOL:
            return L"True or False";
        case VT_I4:
            return L"a whole number";
        case VT_R4:
            return L"a number";
        default:
            return L"a text";
    }
}
