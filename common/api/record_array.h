#pragma once

#include <cstddef>
#include <utility>

#include "common/api/arx.h"

// All of RecordArray that does not depend on the type of the elements.
class RecordArrayBase {
public:
    // The address of an array for one call to fill. The wrapper takes the array at the end of the statement.
    class Slot {
    public:
        explicit Slot(RecordArrayBase& wrapper) : wrapper_(wrapper) {}
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
        ~Slot() { wrapper_.Take(array_); }

        operator SAFEARRAY**() { return &array_; }

    private:
        RecordArrayBase& wrapper_;
        SAFEARRAY* array_ = nullptr;
    };

    RecordArrayBase(RecordArrayBase&& other) noexcept;
    RecordArrayBase& operator=(RecordArrayBase&& other) noexcept;
    ~RecordArrayBase() { Reset(); }

    // 0 without an array.
    size_t GetCount() const;

    // The array for an in parameter. It stays locked, and the wrapper's.
    SAFEARRAY* Get() const noexcept { return array_; }

    // Gives the lock back, and with it the access to the elements. The array stays the wrapper's.
    SAFEARRAY* Unlock() noexcept;

    // Hands the array over, unlocked.
    [[nodiscard]] SAFEARRAY* Detach() noexcept;

    // Hands the array over in place of another, which is destroyed.
    void ReplaceInto(SAFEARRAY*& other) noexcept;

    Slot Receive() { return Slot(*this); }

protected:
    explicit RecordArrayBase(size_t element_size) : element_size_(element_size) {}

    void HoldNewRecords(size_t count, REFGUID library, WORD major, WORD minor, REFGUID record);
    void HoldNew(VARTYPE type, size_t count, void* extra);
    void Hold(SAFEARRAY* array, bool owned);

    void* Data() const noexcept { return data_; }

private:
    HRESULT TryHold(SAFEARRAY* array, bool owned) noexcept;
    void Take(SAFEARRAY* array) noexcept;
    void Reset() noexcept;

    size_t element_size_;
    bool owns_ = true;
    SAFEARRAY* array_ = nullptr;
    void* data_ = nullptr;  // Set exactly while this wrapper has a lock on the array.
};

// A one-dimensional SAFEARRAY of vault records or plain values, locked while it is held so that its elements can be
// read and written in place. Failures are thrown. An array whose elements are not the size of T is refused.
template <class T>
class RecordArray : public RecordArrayBase {
public:
    RecordArray() : RecordArrayBase(sizeof(T)) {}

    // `count` zeroed records of the vault's type library.
    static RecordArray Create(size_t count) {
        return CreateInLibrary(count, LIBID_ArxLib, kArxMajorVersion, kArxMinorVersion);
    }

    static RecordArray CreateInLibrary(size_t count, REFGUID library, WORD major, WORD minor) {
        RecordArray result;
        result.HoldNewRecords(count, library, major, minor, __uuidof(T));
        return result;
    }

    static RecordArray CreateVector(VARTYPE type, size_t count, void* extra = nullptr) {
        RecordArray result;
        result.HoldNew(type, count, extra);
        return result;
    }

    // An array that stays someone else's, or that is handed over to the wrapper. A null one is empty.
    static RecordArray Borrow(SAFEARRAY* array) { return Of(array, false); }
    static RecordArray Adopt(SAFEARRAY* array) { return Of(array, true); }

    T* begin() const { return static_cast<T*>(Data()); }
    T* end() const { return Data() ? begin() + GetCount() : nullptr; }
    T& operator[](size_t index) const { return begin()[index]; }

private:
    static RecordArray Of(SAFEARRAY* array, bool owned) {
        RecordArray result;
        result.Hold(array, owned);
        return result;
    }
};
