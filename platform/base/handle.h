// Owners of Windows handles.
#pragma once

#include <windows.h>

#include <utility>

namespace base {

// Owns a handle that `Close` gives back. Null and INVALID_HANDLE_VALUE both mean none.
template <class T, auto Close>
class Unique {
public:
    Unique() = default;
    explicit Unique(T handle) noexcept : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    Unique(Unique&& other) noexcept : handle_(other.Detach()) {}
    Unique& operator=(Unique&& other) noexcept {
        Reset(other.Detach());
        return *this;
    }
    ~Unique() { Reset(); }

    T Get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != nullptr; }

    // Empties the owner and returns the place for a function's out parameter.
    T* Put() noexcept {
        Reset();
        return &handle_;
    }

    [[nodiscard]] T Detach() noexcept { return std::exchange(handle_, nullptr); }

    void Reset(T handle = nullptr) noexcept {
        if (const T old = std::exchange(handle_, handle == INVALID_HANDLE_VALUE ? nullptr : handle)) Close(old);
    }

private:
    T handle_ = nullptr;
};

using Handle = Unique<HANDLE, CloseHandle>;
using FindHandle = Unique<HANDLE, FindClose>;
using Key = Unique<HKEY, RegCloseKey>;
using Library = Unique<HMODULE, FreeLibrary>;

// An export of a library as a pointer to its function type, or null.
template <class Function>
Function* FindExport(HMODULE library, const char* name) noexcept {
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

}  // namespace base
