// The objects that the vault hands out. Only the vault's own code includes this.
#pragma once

#include <string>
#include <vector>

#include "platform/com/bstr.h"
#include "sandbox/vault/vault.h"

namespace sandbox {

template <class... Interfaces>
class VaultObject : public com::Object<Interfaces...> {
public:
    explicit VaultObject(Vault& vault) : vault_(vault), registration_(vault, *this->Identity(), 0) {}

protected:
    template <class Body>
    HRESULT Serve(std::string_view operation, std::wstring_view subject, Body&& body) noexcept {
        return vault_.calls.Serve(operation, subject, body);
    }

    Vault& vault_;

private:
    Vault::Registration registration_;
};

// Hands a new object to the caller of a method.
template <class Interface>
void Give(com::Ptr<Interface> object, Interface** result) {
    Interface*& place = com::Require(result);
    place = object.Detach();
}

inline void Give(std::wstring_view text, BSTR* result) {
    BSTR& place = com::Require(result);
    place = com::NewBstr(text);
}

// Hands a copy of the value to the caller, or answers S_FALSE when there is none.
HRESULT GiveValue(const com::Variant* value, VARIANT* result);

// The VT_I4 that a version or an id must be.
long NumberOf(const VARIANT& value);

// A position walks the numbers that it was given: ids, or indexes. Next gives none at the end.
com::Ptr<IArxPosition> NewPosition(Vault& vault, std::vector<long> numbers);
com::Ptr<IArxPosition> NewPosition(Vault& vault, long first, size_t count);
std::optional<long> Next(IArxPosition* position);
long RequireNext(IArxPosition* position);

com::Ptr<IArxStringList> NewStringList(Vault& vault, std::vector<std::wstring> texts);
com::Ptr<IArxVariable> NewVariable(Vault& vault, long id);
com::Ptr<IArxFile> NewFileObject(Vault& vault, const File& file);
com::Ptr<IArxFolder> NewFolderObject(Vault& vault, const Folder& folder);
com::Ptr<IUnknown> NewCard(Vault& vault, const File& file);

com::Ptr<IUnknown> NewBatchAdd(Vault& vault);
com::Ptr<IUnknown> NewBatchCheckIn(Vault& vault);
com::Ptr<IUnknown> NewBatchCardUpdate(Vault& vault);
com::Ptr<IUnknown> NewReferenceBuilder(Vault& vault);
com::Ptr<IUnknown> NewReferenceListing(Vault& vault);
com::Ptr<IUnknown> NewFileListing(Vault& vault);

}  // namespace sandbox
