#pragma once

#include <atomic>

namespace com {

// Keeps the DLL loaded for as long as it lives.
class ModuleLock {
public:
    ModuleLock() noexcept { Acquire(); }
    ModuleLock(const ModuleLock&) = delete;
    ModuleLock& operator=(const ModuleLock&) = delete;
    ~ModuleLock() { Release(); }

    static void Acquire() noexcept { ++count_; }
    static void Release() noexcept { --count_; }
    static long Count() noexcept { return count_; }

private:
    static inline std::atomic<long> count_ = 0;
};

}  // namespace com
