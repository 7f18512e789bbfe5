// Late-bound calls through IDispatch.
#pragma once

#include "sandbox/korvapp/basic/values.h"

namespace sandbox::basic {

inline const std::wstring kDefaultMember;

// Calls a method or reads a property. It may write to the places of its arguments.
Variant GetMember(const Variant& object, const std::wstring& name, const std::vector<Place>& arguments);

enum class Assignment { Let, Set };
void PutMember(const Variant& object, const std::wstring& name, std::vector<Place> arguments, Variant value,
               Assignment assignment);

Variant CreateObject(const std::wstring& program_id);
bool IsSameObject(const Variant& left, const Variant& right);

// What For Each visits in an array or a collection.
std::vector<Variant> ItemsOf(const Variant& group);

}  // namespace sandbox::basic
