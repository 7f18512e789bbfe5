#include "common/api/record_array.h"

#include "common/api/com_error.h"

RecordArrayBase::RecordArrayBase(RecordArrayBase&& other) noexcept
    : element_size_(other.element_size_),
      owns_(other.owns_),
      array_(std::exchange(other.array_, nullptr)),
      data_(std::exchange(other.data_, nullptr)) {}

RecordArrayBase& RecordArrayBase::operator=(RecordArrayBase&& other) noexcept {
    std::swap(owns_, other.owns_);
    std::swap(array_, other.array_);
    std::swap(data_, other.data_);
    return *this;
}

size_t RecordArrayBase::GetCount() const {
    if (!array_) return 0;
    LONG lower = 0;
    LONG upper = 0;
    CheckDescribed(SafeArrayGetLBound(array_, 1, &lower), L"Could not get lower bound of array");
    CheckDescribed(SafeArrayGetUBound(array_, 1, &upper), L"Could not get upper bound of array");
    return upper - lower + 1;
}

SAFEARRAY* RecordArrayBase::Unlock() noexcept {
    if (std::exchange(data_, nullptr)) SafeArrayUnaccessData(array_);
    return array_;
}

SAFEARRAY* RecordArrayBase::Detach() noexcept {
    Unlock();
    return std::exchange(array_, nullptr);
}

void RecordArrayBase::ReplaceInto(SAFEARRAY*& other) noexcept {
    if (SAFEARRAY* const old = std::exchange(other, Detach())) SafeArrayDestroy(old);
}

void RecordArrayBase::HoldNewRecords(size_t count, REFGUID library, WORD major, WORD minor, REFGUID record) {
    com::Ptr<IRecordInfo> info;
    const HRESULT result = GetRecordInfoFromGuids(library, major, minor, LANG_ENGLISH, record, info.Put());
    if (FAILED(result)) ThrowComError(result, L"Couldn't get record info from guids.");
    HoldNew(VT_RECORD, count, info.Get());
}

void RecordArrayBase::HoldNew(VARTYPE type, size_t count, void* extra) {
    SAFEARRAY* const array = SafeArrayCreateVectorEx(type, 0, static_cast<ULONG>(count), extra);
    if (!array) ThrowComError(E_OUTOFMEMORY, L"SafeArrayCreateVectorEx failed.");
    Hold(array, true);
}

void RecordArrayBase::Hold(SAFEARRAY* array, bool owned) {
    CheckDescribed(TryHold(array, owned), L"Could not lock safe array.");
}

HRESULT RecordArrayBase::TryHold(SAFEARRAY* array, bool owned) noexcept {
    array_ = array;
    owns_ = owned;
    if (!array) return S_OK;

    const bool fits = SafeArrayGetElemsize(array) == element_size_;
    const HRESULT result = fits ? SafeArrayAccessData(array, &data_) : DISP_E_TYPEMISMATCH;
    if (FAILED(result)) {
        Reset();
    } else if (!data_) {
        SafeArrayUnaccessData(array);
    }
    return result;
}

void RecordArrayBase::Take(SAFEARRAY* array) noexcept {
    if (array == array_) {
        Unlock();
    } else {
        Reset();
    }
    TryHold(array, true);
}

void RecordArrayBase::Reset() noexcept {
    SAFEARRAY* const array = Detach();
    if (array && owns_) SafeArrayDestroy(array);
}
