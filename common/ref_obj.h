#pragma once

#include <atomic>
#include <utility>

#include "platform/com/module_lock.h"
#include "platform/com/ptr.h"

// An object with a thread-safe reference count, which starts at 0.
class RefObj {
public:
    RefObj(const RefObj&) = delete;
    RefObj& operator=(const RefObj&) = delete;

    ULONG AddRef() noexcept { return ++count_; }
    ULONG Release() noexcept;

protected:
    RefObj() = default;
    virtual ~RefObj() = default;

private:
    std::atomic<ULONG> count_ = 0;
};

// A counted reference to a RefObj. It counts as a COM pointer does, and so also holds those that are COM objects.
template <class T>
using RefPtr = com::Ptr<T>;

template <class T, class... Arguments>
RefPtr<T> MakeRef(Arguments&&... arguments) {
    return new T(std::forward<Arguments>(arguments)...);
}

// A RefObj that is also a COM object: its interfaces count on the RefObj's count. The first is its identity.
template <class First, class... Others>
class ComRefObj : public RefObj, public First, public Others... {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** result) noexcept override {
        if (!result) return E_POINTER;
        *result = iid == IID_IUnknown || iid == __uuidof(First) ? static_cast<First*>(this) : nullptr;
        ((iid == __uuidof(Others) && (*result = static_cast<Others*>(this))), ...);
        if (!*result) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() noexcept final { return RefObj::AddRef(); }
    STDMETHODIMP_(ULONG) Release() noexcept final { return RefObj::Release(); }

private:
    com::ModuleLock module_lock_;
};
