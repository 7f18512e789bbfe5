#pragma once

#include <string>
#include <vector>

#include "platform/com/variant.h"
#include "sandbox/json.h"

namespace sandbox {

template <class Value>
struct Named {
    std::string_view name;
    Value value;
};

// A value of a scenario that knows where it stands, so that a complaint can say so. It may be absent: an absent list
// or object is empty. Whatever is of the wrong kind throws BadInput.
class ScenarioNode {
public:
    explicit ScenarioNode(const nlohmann::json* value, std::string place = {})
        : value_(value), place_(std::move(place)) {}

    explicit operator bool() const { return value_ != nullptr; }
    bool IsNull() const { return value_ && value_->is_null(); }
    bool IsObject() const { return value_ && value_->is_object(); }

    [[noreturn]] void Reject(const std::string& complaint) const;
    // The value as it was written, on one line.
    std::string Quoted() const;

    ScenarioNode operator[](const std::string& key) const;
    // The member of an object, or the value itself where it is short for an object with only that member.
    ScenarioNode Main(const std::string& key) const { return IsObject() ? (*this)[key] : *this; }
    ScenarioNode Extra(const std::string& key) const { return IsObject() ? (*this)[key] : ScenarioNode(nullptr); }
    std::vector<ScenarioNode> Items() const;
    std::vector<std::pair<std::wstring, ScenarioNode>> Members() const;
    void ListKeysOtherThan(std::initializer_list<std::string_view> known, std::vector<std::string>& places) const;

    std::wstring Text() const;
    std::wstring TextOr(const wchar_t* otherwise) const { return value_ ? Text() : otherwise; }
    std::vector<std::wstring> Texts() const;
    int Number(int least, int otherwise) const;
    bool Flag() const;
    com::Variant Variant() const;

    template <class Value, size_t kCount>
    const Value& OneOf(const Named<Value> (&choices)[kCount]) const {
        const std::string text = base::Narrow(Text(), CP_UTF8);
        std::string names;
        for (const Named<Value>& choice : choices) {
            if (choice.name == text) return choice.value;
            names.append(names.empty() ? "" : ", ").append(choice.name);
        }
        Reject(Quoted() + " is none of: " + names);
    }

private:
    void Expect(bool as_expected, const std::string& kind) const;
    std::string PlaceOf(const std::string& key) const;

    const nlohmann::json* value_;
    std::string place_;
};

}  // namespace sandbox
