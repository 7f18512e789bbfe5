#pragma once

#include <atomic>
#include <type_traits>
#include <utility>

#include "platform/com/module_lock.h"
#include "platform/com/ptr.h"

namespace com {

// The base of a COM object: IUnknown for the listed interfaces, a thread-safe count, aggregation and a module lock.
// The first interface is the object's identity, and answers IDispatch if it is a dual one. Make creates such objects.
template <class First, class... Others>
class Object : public First, public Others... {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** result) noexcept final {
        return Controller().QueryInterface(iid, result);
    }
    STDMETHODIMP_(ULONG) AddRef() noexcept final { return Controller().AddRef(); }
    STDMETHODIMP_(ULONG) Release() noexcept final { return Controller().Release(); }

    IUnknown* Identity() noexcept { return static_cast<First*>(this); }

    // Makes a new object part of `outer`. Takes over the one reference that the object has, and returns it as the
    // inner IUnknown, through which the outer object controls it.
    IUnknown* AggregateInto(IUnknown& outer) noexcept {
        outer_ = &outer;
        return &inner_;
    }

protected:
    Object() = default;
    virtual ~Object() = default;

    // The interface of an identifier, not counted, or null. Override it to answer for a listed interface's base.
    virtual IUnknown* FindInterface(REFIID iid) noexcept {
        if (iid == __uuidof(First) || (std::is_base_of_v<IDispatch, First> && iid == IID_IDispatch)) return Identity();
        IUnknown* found = nullptr;
        ((iid == __uuidof(Others) && (found = static_cast<Others*>(this))), ...);
        return found;
    }

private:
    // The IUnknown that never delegates.
    class Inner final : public IUnknown {
    public:
        explicit Inner(Object& object) : object_(object) {}

        STDMETHODIMP QueryInterface(REFIID iid, void** result) noexcept override {
            if (!result) return E_POINTER;
            IUnknown* const unknown = object_.outer_ ? this : object_.Identity();
            IUnknown* const found = iid == IID_IUnknown ? unknown : object_.FindInterface(iid);
            *result = found;
            if (!found) return E_NOINTERFACE;
            found->AddRef();
            return S_OK;
        }

        STDMETHODIMP_(ULONG) AddRef() noexcept override { return ++count_; }

        // Out of line, or the compiler takes the caller's next use of the object for a use after this deletion.
        [[gnu::noinline]] STDMETHODIMP_(ULONG) Release() noexcept override {
            const ULONG count = --count_;
            if (count == 0) {
                count_ = 1;  // The destructor may lend the object out, and must not start a second deletion.
                delete &object_;
            }
            return count;
        }

    private:
        Object& object_;
        std::atomic<ULONG> count_ = 1;
    };

    IUnknown& Controller() noexcept { return outer_ ? *outer_ : inner_; }

    ModuleLock module_lock_;
    Inner inner_{*this};
    IUnknown* outer_ = nullptr;
};

template <class T, class... Arguments>
Ptr<T> Make(Arguments&&... arguments) {
    return Adopt(new T(std::forward<Arguments>(arguments)...));
}

}  // namespace com
