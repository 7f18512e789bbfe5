// Values, and the lists that are walked by a position.
#include <numeric>

#include "sandbox/vault/objects.h"

namespace sandbox {
namespace {

class Position final : public VaultObject<IArxPosition> {
public:
    Position(Vault& vault, std::vector<long> numbers) : VaultObject(vault), numbers_(std::move(numbers)) {}

    STDMETHODIMP AtEnd() noexcept override {
        return Serve("IArxPosition::AtEnd", {}, [&] { return next_ < numbers_.size() ? S_FALSE : S_OK; });
    }

    std::optional<long> Next() { return next_ < numbers_.size() ? std::optional(numbers_[next_++]) : std::nullopt; }

private:
    std::vector<long> numbers_;
    size_t next_ = 0;
};

class StringList final : public VaultObject<IArxStringList> {
public:
    StringList(Vault& vault, std::vector<std::wstring> texts) : VaultObject(vault), texts_(std::move(texts)) {}

    STDMETHODIMP GetFirstPosition(IArxPosition** position) noexcept override {
        return Serve("IArxStringList::GetFirstPosition", {},
                     [&] { Give(NewPosition(vault_, 0, texts_.size()), position); });
    }

    STDMETHODIMP GetNextString(IArxPosition* position, BSTR* text) noexcept override {
        return Serve("IArxStringList::GetNextString", {}, [&] { Give(texts_.at(RequireNext(position)), text); });
    }

private:
    std::vector<std::wstring> texts_;
};

}  // namespace

HRESULT GiveValue(const com::Variant* value, VARIANT* result) {
    VARIANT& place = com::Require(result);
    place = com::Variant(value ? *value : com::Variant()).Detach();
    return value ? S_OK : S_FALSE;
}

long NumberOf(const VARIANT& value) {
    if (value.vt != VT_I4) com::Throw(DISP_E_TYPEMISMATCH);
    return value.lVal;
}

com::Ptr<IArxPosition> NewPosition(Vault& vault, std::vector<long> numbers) {
    return com::Make<Position>(vault, std::move(numbers));
}

com::Ptr<IArxPosition> NewPosition(Vault& vault, long first, size_t count) {
    std::vector<long> numbers(count);
    std::iota(numbers.begin(), numbers.end(), first);
    return NewPosition(vault, std::move(numbers));
}

std::optional<long> Next(IArxPosition* position) {
    return dynamic_cast<Position&>(com::Require(position)).Next();
}

long RequireNext(IArxPosition* position) {
    const std::optional<long> number = Next(position);
    if (!number) com::Throw(E_INVALIDARG);
    return *number;
}

com::Ptr<IArxStringList> NewStringList(Vault& vault, std::vector<std::wstring> texts) {
    return com::Make<StringList>(vault, std::move(texts));
}

}  // namespace sandbox
