#pragma once

#include "platform/com/object.h"

namespace com {

// Creates objects of T, a com::Object, alone or aggregated.
template <class T>
class ClassFactory final : public Object<IClassFactory> {
public:
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** result) noexcept override {
        return Boundary([&] {
            Require(result) = nullptr;
            if (!outer) return Make<T>()->QueryInterface(iid, result);
            if (iid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
            *result = Make<T>().Detach()->AggregateInto(*outer);
            return S_OK;
        });
    }

    STDMETHODIMP LockServer(BOOL lock) noexcept override {
        lock ? ModuleLock::Acquire() : ModuleLock::Release();
        return S_OK;
    }
};

// The body of DllGetClassObject for a DLL whose one class is T.
template <class T>
HRESULT GetClassObject(REFCLSID own_class, REFCLSID wanted_class, REFIID iid, void** result) noexcept {
    return Boundary([&] {
        Require(result) = nullptr;
        return wanted_class == own_class ? Make<ClassFactory<T>>()->QueryInterface(iid, result)
                                         : CLASS_E_CLASSNOTAVAILABLE;
    });
}

}  // namespace com
