#include "sandbox/korvapp/basic/dll_call.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "platform/base/text.h"

namespace sandbox::basic {
namespace {

// On 64-bit Windows the caller removes the arguments, so every function can be given this many.
constexpr size_t kMaxArguments = 8;
using Export = INT_PTR(INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR);

bool IsWhole(VARTYPE type) {
    return type == VT_UI1 || type == VT_I2 || type == VT_I4 || type == VT_I8 || type == VT_BOOL;
}

// `ansi` takes the bytes of a text.
INT_PTR Pass(const Parameter& parameter, const Place& argument, std::string& ansi) {
    if (!parameter.by_value) return reinterpret_cast<INT_PTR>(argument.data);
    const Variant value = argument.Load();
    if (value.vt != VT_BSTR) return Convert(value, VT_I8).llVal;
    ansi = base::Narrow(AsText(value), CP_ACP);
    return value.bstrVal ? reinterpret_cast<INT_PTR>(ansi.data()) : 0;
}

}  // namespace

bool IsCallableInDll(const Procedure& procedure) {
    return (!procedure.IsFunction() || IsWhole(procedure.result)) && procedure.parameters.size() <= kMaxArguments &&
           std::ranges::all_of(procedure.parameters, [](const Parameter& parameter) {
               return IsWhole(parameter.type) || (parameter.type == VT_BSTR && parameter.by_value);
           });
}

Variant CallDll(const Procedure& procedure, const std::vector<Place>& arguments, Machine& machine) {
    const base::Library library(LoadLibraryW(procedure.library.c_str()));
    if (!library) Raise(kFileNotFound);
    Export* const function =
        base::FindExport<Export>(library.Get(), base::Narrow(procedure.entry_point, CP_ACP).c_str());
    if (!function) Raise(kNoDllEntry);

    std::array<INT_PTR, kMaxArguments> words{};
    std::array<std::string, kMaxArguments> texts;
    for (size_t i = 0; i < arguments.size(); ++i) words[i] = Pass(procedure.parameters[i], arguments[i], texts[i]);
    INT_PTR result = std::apply(function, words);
    machine.last_dll_error = GetLastError();
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (!texts[i].empty()) arguments[i].Store(base::Widen(texts[i], CP_ACP));
    }
    return procedure.IsFunction() ? Place{procedure.result, &result}.Load() : Variant();
}

}  // namespace sandbox::basic
