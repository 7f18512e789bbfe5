#include "sandbox/host/scenario_node.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include "sandbox/host/scenario.h"

namespace sandbox {

void ScenarioNode::Reject(const std::string& complaint) const {
    throw BadInput(place_.empty() ? complaint : place_ + ": " + complaint);
}

std::string ScenarioNode::Quoted() const {
    return value_->is_structured() ? std::string("an ") + value_->type_name() : value_->dump();
}

void ScenarioNode::Expect(bool as_expected, const std::string& kind) const {
    if (!as_expected) Reject("expected " + kind + ", found " + (value_ ? Quoted() : "nothing"));
}

std::string ScenarioNode::PlaceOf(const std::string& key) const {
    const std::string quoted = nlohmann::json(key).dump();
    return place_ + (place_.empty() ? "" : ".") + quoted.substr(1, quoted.size() - 2);
}

ScenarioNode ScenarioNode::operator[](const std::string& key) const {
    Expect(!value_ || IsObject(), "an object");
    return ScenarioNode(value_ && value_->contains(key) ? &value_->at(key) : nullptr, PlaceOf(key));
}

std::vector<ScenarioNode> ScenarioNode::Items() const {
    std::vector<ScenarioNode> items;
    if (!value_) return items;
    Expect(value_->is_array(), "an array");
    for (const nlohmann::json& item : *value_) {
        items.emplace_back(&item, place_ + "[" + std::to_string(items.size()) + "]");
    }
    return items;
}

std::vector<std::pair<std::wstring, ScenarioNode>> ScenarioNode::Members() const {
    std::vector<std::pair<std::wstring, ScenarioNode>> members;
    if (!value_) return members;
    Expect(IsObject(), "an object");
    for (const auto& member : value_->items()) {
        members.emplace_back(base::Widen(member.key(), CP_UTF8), (*this)[member.key()]);
    }
    return members;
}

void ScenarioNode::ListKeysOtherThan(std::initializer_list<std::string_view> known,
                                     std::vector<std::string>& places) const {
    if (!IsObject()) return;
    for (const auto& member : value_->items()) {
        if (std::ranges::find(known, member.key()) == known.end()) places.push_back(PlaceOf(member.key()));
    }
}

std::wstring ScenarioNode::Text() const {
    Expect(value_ && value_->is_string(), "a text");
    return value_->get<std::wstring>();
}

std::vector<std::wstring> ScenarioNode::Texts() const {
    std::vector<std::wstring> texts;
    for (const ScenarioNode& item : Items()) texts.push_back(item.Text());
    return texts;
}

int ScenarioNode::Number(int least, int otherwise) const {
    if (!value_) return otherwise;
    const bool fits = value_->is_number_integer() && value_->get<double>() >= least && value_->get<double>() <= INT_MAX;
    Expect(fits, "a whole number from " + std::to_string(least) + " to " + std::to_string(INT_MAX));
    return value_->get<int>();
}

bool ScenarioNode::Flag() const {
    Expect(!value_ || value_->is_boolean(), "true or false");
    return value_ && value_->get<bool>();
}

com::Variant ScenarioNode::Variant() const {
    if (value_->is_boolean()) return Flag();
    if (value_->is_number_integer()) return Number(INT_MIN, 0);
    if (value_->is_number_float() && std::abs(value_->get<double>()) <= FLT_MAX) return value_->get<float>();
    Expect(value_->is_string(), "a text, a number, true or false");
    return Text();
}

}  // namespace sandbox
