#include "sandbox/korvapp/basic/objects.h"

#include "platform/com/bstr.h"
#include "platform/com/ptr.h"

namespace sandbox::basic {
namespace {

constexpr WORD kCallOrGet = DISPATCH_METHOD | DISPATCH_PROPERTYGET;

IDispatch& ObjectIn(const Variant& value) {
    if (value.vt != VT_DISPATCH) Raise(kObjectRequired);
    if (!value.pdispVal) Raise(kObjectNotSet);
    return *value.pdispVal;
}

DISPID FindMember(IDispatch& object, std::wstring name) {
    if (name == kDefaultMember) return DISPID_VALUE;
    LPOLESTR names = name.data();
    DISPID id = DISPID_UNKNOWN;
    const HRESULT result = object.GetIDsOfNames(IID_NULL, &names, 1, LOCALE_USER_DEFAULT, &id);
    if (SUCCEEDED(result)) return id;
    RuntimeError error = ErrorOfResult(result);
    error.description += L": " + name;
    throw error;
}

// Which arguments go by reference: all but those that the object's type calls input. Not every object follows a
// reference that it is handed for a plain VARIANT.
std::vector<bool> FindOutputs(IDispatch& object, std::wstring name, size_t count) {
    std::vector<bool> outputs(count, name != kDefaultMember);
    com::Ptr<ITypeInfo> type, owner;
    com::Ptr<ITypeComp> binder;
    DESCKIND kind = DESCKIND_NONE;
    BINDPTR member{};
    if (count == 0 || name == kDefaultMember || FAILED(object.GetTypeInfo(0, LOCALE_USER_DEFAULT, type.Put())) ||
        !type || FAILED(type->GetTypeComp(binder.Put())) ||
        FAILED(binder->Bind(name.data(), 0, kCallOrGet, owner.Put(), &kind, &member))) {
        return outputs;
    }
    if (kind == DESCKIND_VARDESC) owner->ReleaseVarDesc(member.lpvardesc);
    if (kind != DESCKIND_FUNCDESC) return outputs;
    for (size_t i = 0; i < count && i < static_cast<size_t>(member.lpfuncdesc->cParams); ++i) {
        outputs[i] = member.lpfuncdesc->lprgelemdescParam[i].paramdesc.wParamFlags & PARAMFLAG_FOUT;
    }
    owner->ReleaseFuncDesc(member.lpfuncdesc);
    return outputs;
}

RuntimeError ErrorOfException(EXCEPINFO& exception) {
    if (exception.pfnDeferredFillIn) exception.pfnDeferredFillIn(&exception);
    com::Bstr description, source, help_file;
    *description.Put() = exception.bstrDescription;
    *source.Put() = exception.bstrSource;
    *help_file.Put() = exception.bstrHelpFile;
    RuntimeError error = exception.wCode ? ErrorOf(exception.wCode) : ErrorOfResult(exception.scode);
    if (!com::View(description).empty()) error.description = description.Text();
    error.source = source.Text();
    return error;
}

// A result in the types that the language has.
Variant Received(Variant value) {
    if (value.vt == VT_INT || value.vt == VT_UINT || value.vt == VT_UI4) value.vt = VT_I4;
    if (value.vt != VT_UNKNOWN) return value;
    const auto object = com::TryAs<IDispatch>(value.punkVal);
    return object || !value.punkVal ? Variant(object.Get()) : value;
}

Variant Invoke(IDispatch& object, DISPID id, WORD flags, const std::vector<Place>& arguments,
               const std::vector<bool>& by_reference) {
    std::vector<Variant> reversed(arguments.size());
    for (size_t i = 0; i < arguments.size(); ++i) {
        const Place& argument = arguments[i];
        reversed.rbegin()[i] = by_reference[i] && !argument.temporary ? Variant(argument.Reference()) : argument.Load();
    }
    DISPID put = DISPID_PROPERTYPUT;
    const bool puts = flags != kCallOrGet;
    DISPPARAMS parameters{reversed.data(), puts ? &put : nullptr, static_cast<UINT>(reversed.size()), puts};
    Variant result;
    EXCEPINFO exception{};
    UINT bad_argument = 0;
    SetErrorInfo(0, nullptr);  // Or an earlier failure's description would be taken for this call's.
    const HRESULT outcome = object.Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters,
                                          puts ? nullptr : &result, &exception, &bad_argument);
    if (outcome == DISP_E_EXCEPTION) throw ErrorOfException(exception);
    com::Check(outcome);
    return Received(std::move(result));
}

}  // namespace

Variant GetMember(const Variant& object, const std::wstring& name, const std::vector<Place>& arguments) {
    IDispatch& target = ObjectIn(object);
    const DISPID id = FindMember(target, name);
    return Invoke(target, id, kCallOrGet, arguments, FindOutputs(target, name, arguments.size()));
}

void PutMember(const Variant& object, const std::wstring& name, std::vector<Place> arguments, Variant value,
               Assignment assignment) {
    IDispatch& target = ObjectIn(object);
    const DISPID id = FindMember(target, name);
    arguments.push_back(Temporary(std::move(value)));
    const auto put = [&](WORD flags) { Invoke(target, id, flags, arguments, std::vector<bool>(arguments.size())); };
    try {
        if (assignment == Assignment::Set) return put(DISPATCH_PROPERTYPUTREF);
    } catch (const RuntimeError& error) {
        // Wine's dictionary takes an object only by the plain assignment.
        if (error.number != E_NOTIMPL) throw;
    }
    put(DISPATCH_PROPERTYPUT);
}

Variant CreateObject(const std::wstring& program_id) {
    CLSID id;
    com::Ptr<IDispatch> object;
    if (FAILED(CLSIDFromProgID(program_id.c_str(), &id)) ||
        FAILED(CoCreateInstance(id, nullptr, CLSCTX_SERVER, IID_IDispatch, object.PutVoid()))) {
        Raise(kCannotCreateObject);
    }
    return Variant(object.Get());
}

bool IsSameObject(const Variant& left, const Variant& right) {
    if (left.vt != VT_DISPATCH || right.vt != VT_DISPATCH) Raise(kObjectRequired);
    return com::TryAs<IUnknown>(left.pdispVal) == com::TryAs<IUnknown>(right.pdispVal);
}

std::vector<Variant> ItemsOf(const Variant& group) {
    if (IsArray(group.vt) && !group.parray) Raise(kLoopNotInitialized);
    if (group.vt != VT_DISPATCH) return ElementsOf(group);
    const Variant source = Invoke(ObjectIn(group), DISPID_NEWENUM, kCallOrGet, {}, {});
    if (source.vt != VT_UNKNOWN && source.vt != VT_DISPATCH) Raise(kNoSuchMember);
    const auto enumerator = com::As<IEnumVARIANT>(source.punkVal);
    std::vector<Variant> items;
    for (Variant item; com::Check(enumerator->Next(1, item.Put(), nullptr)) == S_OK;) items.push_back(Received(item));
    return items;
}

}  // namespace sandbox::basic
