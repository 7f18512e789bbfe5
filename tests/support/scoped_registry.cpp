/*
 * Reads the old value before writing the new one, and undoes both the value and any keys made for
 * it on destruction.
 */
#include "tests/support/scoped_registry.h"

#include <gtest/gtest.h>

#include "platform/base/handle.h"
#include "platform/base/path.h"

// Get already runs in this list, so root_, key_ and name_ must stay declared before old_value_.
ScopedRegistryValue::ScopedRegistryValue(HKEY root, std::wstring key, const wchar_t* name,
                                         const std::optional<base::RegistryValue>& value)
    : root_(root), key_(std::move(key)), name_(name ? name : L""), old_value_(Get()) {
    // Climbs to the topmost missing key: for A\B\C where only A exists, it ends with A\B.
    for (std::wstring path = key_; !path.empty() && !RegistryKeyExists(root_, path); path = base::ParentFolder(path)) {
        first_new_key_ = path;
    }
    Set(value);
}

ScopedRegistryValue::~ScopedRegistryValue() {
    Set(old_value_);
    if (!first_new_key_.empty()) RegDeleteTreeW(root_, first_new_key_.c_str());
}

void ScopedRegistryValue::Set(const std::optional<base::RegistryValue>& value) const {
    if (value) {
        EXPECT_EQ(value->Write(root_, key_, name_.c_str()), ERROR_SUCCESS);
    } else {
        // Unchecked, since removing an absent value also reports an error.
        RegDeleteKeyValueW(root_, key_.c_str(), name_.c_str());
    }
}

std::optional<base::RegistryValue> ScopedRegistryValue::Get() const {
    return base::ReadRegistryValue(root_, key_, name_.c_str());
}

bool RegistryKeyExists(HKEY root, const std::wstring& key) {
    base::Key opened;
    return RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, opened.Put()) == ERROR_SUCCESS;
}
