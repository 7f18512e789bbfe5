#pragma once

#include <concepts>
#include <cstddef>
#include <utility>

#include "platform/com/error.h"

namespace com {

// A counted reference to a COM object. Calling through an empty one throws E_POINTER.
template <class T>
class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) noexcept {}
    Ptr(T* object) noexcept : object_(object) {
        if (object_) object_->AddRef();
    }
    Ptr(const Ptr& other) noexcept : Ptr(other.object_) {}
    Ptr(Ptr&& other) noexcept : object_(other.Detach()) {}
    template <class U>
    Ptr(const Ptr<U>& other) noexcept requires std::convertible_to<U*, T*> : Ptr(static_cast<T*>(other.Get())) {}
    Ptr& operator=(Ptr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~Ptr() { Reset(); }

    T* Get() const noexcept { return object_; }
    T* operator->() const { return &Require(object_); }
    T& operator*() const { return Require(object_); }
    explicit operator bool() const noexcept { return object_ != nullptr; }
    bool operator==(const Ptr&) const = default;

    // Empties the pointer and returns the place for a method's out parameter.
    T** Put() noexcept {
        Reset();
        return &object_;
    }
    void** PutVoid() noexcept { return reinterpret_cast<void**>(Put()); }

    // Hands the reference over to the caller.
    [[nodiscard]] T* Detach() noexcept { return std::exchange(object_, nullptr); }

    void Reset() noexcept {
        if (T* object = Detach()) object->Release();
    }

private:
    T* object_ = nullptr;
};

// Takes over a reference that was already counted.
template <class T>
Ptr<T> Adopt(T* object) noexcept {
    Ptr<T> result;
    *result.Put() = object;
    return result;
}

// Asks an object for an interface. A null object gives E_POINTER.
template <class Interface, class T>
HRESULT Query(T* object, Ptr<Interface>& result) noexcept {
    result.Reset();
    return object ? object->QueryInterface(__uuidof(Interface), result.PutVoid()) : E_POINTER;
}

// The interface, or none when the object is null or does not give it.
template <class Interface, class T>
Ptr<Interface> TryAs(T* object) noexcept {
    Ptr<Interface> result;
    Query(object, result);
    return result;
}

// The interface. Throws E_POINTER when the object is null or lacks it, and any other failure of the request as it is.
template <class Interface, class T>
Ptr<Interface> As(T* object) {
    Ptr<Interface> result;
    const HRESULT answer = Query(object, result);
    if (answer != E_NOINTERFACE) Check(answer);
    Require(result.Get());
    return result;
}

template <class Interface, class T>
Ptr<Interface> TryAs(const Ptr<T>& object) noexcept {
    return TryAs<Interface>(object.Get());
}

template <class Interface, class T>
Ptr<Interface> As(const Ptr<T>& object) {
    return As<Interface>(object.Get());
}

}  // namespace com
