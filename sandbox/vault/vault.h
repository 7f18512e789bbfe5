#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/com/object.h"
#include "sandbox/vault/call_log.h"
#include "sandbox/vault/store.h"

namespace sandbox {

// The vault object. Like a task it is an ordinary variable of its owner, and must outlive all who refer to it.
class Vault final : public com::Object<IArxVaultEx, IArxVariableManager>, public Store {
public:
    using Store::Store;

    std::wstring name = L"Sandbox";
    bool manages_variables = true;  // Else it does not answer for the variable manager, which it also is.
    CallLog calls;

    // What the user picks. Without an answer, or without a picker, the user cancels.
    std::function<std::vector<std::wstring>(HWND owner, std::wstring_view title, std::wstring_view filter)> pick_files;
    std::function<std::optional<std::wstring>(HWND owner, std::wstring_view title)> pick_folder;

    // How many of the vault's objects, tasks included, someone still refers to.
    int LiveObjects() const;

    // Has an object counted by LiveObjects. The references of the object's owner are not held against it.
    class Registration {
    public:
        Registration(Vault& vault, IUnknown& object, ULONG owners_references);
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        ~Registration() { vault_.registrations_.erase(this); }

        bool IsReferenced() const;

    private:
        Vault& vault_;
        IUnknown& object_;
        ULONG owners_references_;
    };

    // IArxVault
    STDMETHODIMP GetRootPath(BSTR* path) noexcept override;
    STDMETHODIMP GetVaultName(BSTR* result) noexcept override;
    STDMETHODIMP FindFolderByPath(BSTR path, IArxFolder** folder) noexcept override;
    STDMETHODIMP FindFileByPath(BSTR path, IArxFolder** folder, IArxFile** file) noexcept override;
    STDMETHODIMP OpenUtility(ArxUtilityKind kind, IUnknown** utility) noexcept override;
    STDMETHODIMP GetErrorTexts(LONG code, BSTR* error_name, BSTR* description) noexcept override;
    STDMETHODIMP PickFiles(LONG window, LONG flags, BSTR filter, BSTR default_extension, BSTR default_name,
                           BSTR start_folder, BSTR title, IArxStringList** paths) noexcept override;
    STDMETHODIMP PickFolder(LONG window, BSTR title, IArxFolder** folder) noexcept override;

    // IArxVariableManager
    STDMETHODIMP GetFirstPosition(IArxPosition** position) noexcept override;
    STDMETHODIMP GetNextVariable(IArxPosition* position, IArxVariable** variable) noexcept override;

private:
    IUnknown* FindInterface(REFIID iid) noexcept override;

    std::set<const Registration*> registrations_;
    Registration registration_{*this, *Identity(), 1};
};

}  // namespace sandbox
