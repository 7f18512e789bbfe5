#pragma once

#include "platform/com/object.h"

namespace com {

struct TypeLibrary {
    const GUID& id;
    WORD major;
    WORD minor;
};

// A type of a library, which is loaded from the registry or, failing that, from this module. Types are kept for the
// life of the process, as loading one costs more than most calls.
ITypeInfo& LoadTypeInfo(const TypeLibrary& library, REFGUID type);

// An Object whose first interface is a dual one, with IDispatch served from its type library.
template <const TypeLibrary& Library, class Dual, class... Others>
class DispatchObject : public Object<Dual, Others...> {
public:
    STDMETHODIMP GetTypeInfoCount(UINT* count) noexcept override {
        return Boundary([&] { Require(count) = 1; });
    }

    STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** info) noexcept override {
        return Boundary([&] {
            Require(info) = nullptr;
            if (index != 0) Throw(DISP_E_BADINDEX);
            *info = Ptr<ITypeInfo>(&Type()).Detach();
        });
    }

    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) noexcept override {
        return Boundary([&] { return Type().GetIDsOfNames(names, count, ids); });
    }

    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* arguments, VARIANT* result,
                        EXCEPINFO* exception, UINT* bad_argument) noexcept override {
        return Boundary([&] {
            return Type().Invoke(static_cast<Dual*>(this), id, flags, arguments, result, exception, bad_argument);
        });
    }

private:
    static ITypeInfo& Type() { return LoadTypeInfo(Library, __uuidof(Dual)); }
};

}  // namespace com
