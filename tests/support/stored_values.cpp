/*
 * Compares values as described texts, so that a failure shows both the value and its type.
 */
#include "tests/support/stored_values.h"

#include <gtest/gtest.h>

namespace {

// A long and a string that read alike still differ here, as type 3 against type 8.
std::wstring Described(const com::Variant& value) {
    return com::ToText(value) + L" of type " + std::to_wstring(value.vt);
}

}  // namespace

void ExpectStored(const sandbox::TaskData& task, const sandbox::Values& expected) {
    for (const auto& [name, value] : expected) {
        const auto stored = task.variables.find(name);
        EXPECT_EQ(stored == task.variables.end() ? L"absent" : Described(stored->second), Described(value)) << name;
    }
}

// Wrong or absent variables are reported first, then each extra one by name.
void ExpectStoredOnly(const sandbox::TaskData& task, const sandbox::Values& expected) {
    ExpectStored(task, expected);
    for (const auto& [name, value] : task.variables) EXPECT_TRUE(expected.contains(name)) << name << " is stored too";
}
