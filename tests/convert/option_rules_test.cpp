// The option dialogs offer exactly what the settings' rules allow, and start from the rules' defaults: set-up, launch
// and run read an option alike only while the two agree.
#include <set>

#include <gtest/gtest.h>

#include "common/setting_rules.h"
#include "convert/format_options.h"

namespace {

std::set<int> Offered(const Option& option) {
    const OptionControl& control = option.control;
    std::set<int> values;
    for (const ListItem& item : control.items) values.insert(item.value);
    // A check box or a pair of radios replaces whatever the list items gave, so the later test
    // wins.
    if (control.check) values = {0, 1};
    if (control.first_radio) {
        values = {control.first_value, control.second_value};
        // A refinement splits the second radio in two and adds the value after it: radios for 0
        // and 1 then offer 0, 1 and 2.
        if (control.refinement) values.insert(control.second_value + 1);
    }
    return values;
}

TEST(OptionRules, AllowWhatTheDialogsOfferAndNothingElseAndFallBackToTheirInitialValues) {
    for (const OptionTable* table : {&kAcisOptions, &kIgesOptions, &kLumeviewOptions, &kParasolidOptions, &kPdfOptions,
                                     &kStepOptions, &kStlOptions, &kTifPsdOptions, &kVrmlOptions}) {
        for (const Option& option : table->options) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(option.key)));
            const SettingRule* const rule = FindSettingRule(option.key);
            // An assertion and not an expectation, because the rule is dereferenced from here on.
            ASSERT_NE(rule, nullptr);
            EXPECT_EQ(rule->type, option.type);
            EXPECT_EQ(rule->fallback, option.initial);
            if (option.type == VT_BOOL) continue;
            const std::set<int> offered = Offered(option);
            // Trying two values past either end, and the gaps between, finds a rule that is too
            // wide as well as one too narrow: for 1, 2 and 5 it runs from -1 to 7 and expects 0, 3
            // and 4 refused. Each option that gets here must offer something, or begin would point
            // at nothing.
            for (int value = *offered.begin() - 2; value <= *offered.rbegin() + 2; ++value) {
                VARIANT number{};
                number.vt = VT_I4;
                number.lVal = value;
                EXPECT_EQ(IsAllowed(*rule, number), offered.contains(value)) << value;
            }
        }
    }
}

}  // namespace
