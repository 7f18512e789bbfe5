/*
 * Answers an add-in's COM calls on the sandbox's vault out of the store that Vault derives from.
 * The interface methods hand their name, a subject and a lambda to calls.Serve, and the lambda
 * does the work: it looks the thing up and passes a result to the caller through Give. S_FALSE
 * stands for nothing found, cancelled or no more, while bad arguments are thrown as COM errors
 * inside the lambda. Beside this, a set of registrations shared by the vault's objects lets
 * LiveObjects count those that someone other than their owner still holds.
 */
#include "sandbox/vault/vault.h"

#include <algorithm>

#include "platform/base/path.h"
#include "sandbox/vault/objects.h"

namespace sandbox {
namespace {

struct Utility {
    ArxUtilityKind kind;
    com::Ptr<IUnknown> (*create)(Vault&);
};

// OpenUtility searches this by kind, so a new utility needs only a row here. The variable
// manager's row makes no object: it returns the vault's own identity, because the vault implements
// that interface itself.
constexpr Utility kUtilities[] = {
    {ArxUtil_BatchCardUpdate, NewBatchCardUpdate},
    {ArxUtil_BatchCheckIn, NewBatchCheckIn},
    {ArxUtil_BatchReferences, NewReferenceBuilder},
    {ArxUtil_VariableManager, [](Vault& vault) { return com::Ptr(vault.Identity()); }},
    {ArxUtil_ReferenceListing, NewReferenceListing},
    {ArxUtil_FileListing, NewFileListing},
    {ArxUtil_BatchAdd, NewBatchAdd},
};

struct ErrorTexts {
    HRESULT code;
    const wchar_t* name;
    const wchar_t* description;
};

// GetErrorTexts searches this by code. A code without a row is no error there, it just gets
// general texts.
constexpr ErrorTexts kErrorTexts[] = {
    {E_FAIL, L"E_FAIL", L"An unspecified error occurred."},
    {E_INVALIDARG, L"E_INVALIDARG", L"An invalid argument was given to the method."},
    {E_POINTER, L"E_POINTER", L"An invalid pointer was supplied to the method."},
    {kArxNoPermission, L"E_ARX_NO_PERMISSION", L"You don't have permission to perform this action."},
    {kArxFileAccessFailed, L"E_ARX_FILE_ACCESS_FAILED", L"The local file could not be accessed."},
    {kArxNameExists, L"E_ARX_NAME_EXISTS", L"A file or folder of that name exists already."},
    {kNotCheckedOut, L"E_ARX_NOT_CHECKED_OUT", L"The file is not checked out."},
    {kAlreadyCheckedOut, L"E_ARX_ALREADY_CHECKED_OUT", L"The file is checked out already."},
    {kArxFileNotFound, L"E_ARX_FILE_NOT_FOUND", L"The file could not be found."},
};

// An add-in has to give full paths: only the vault's owner may leave the root out.
bool IsLocalPathIn(const Vault& vault, BSTR path) {
    return base::IsInFolder(base::CanonicalPath(com::View(path)), vault.Root());
}

}  // namespace

Vault::Registration::Registration(Vault& vault, IUnknown& object, ULONG owners_references)
    : vault_(vault), object_(object), owners_references_(owners_references) {
    // Vault declares registrations_ ahead of its own registration_, so the set exists when the
    // vault registers itself and is still there when that registration erases itself.
    vault.registrations_.insert(this);
}

// COM has no call that reads a reference count, so this adds a reference and looks at what Release
// returns. With owners_references_ at 1, a return of 1 means that the owner alone holds the
// object, and 2 that someone else does too.
bool Vault::Registration::IsReferenced() const {
    object_.AddRef();
    return object_.Release() > owners_references_;
}

int Vault::LiveObjects() const {
    return static_cast<int>(std::ranges::count_if(registrations_, &Registration::IsReferenced));
}

IUnknown* Vault::FindInterface(REFIID iid) noexcept {
    // The vault implements this interface whatever the flag says, so the refusal has to come
    // before the base class is asked.
    if (iid == __uuidof(IArxVariableManager) && !manages_variables) return nullptr;
    return iid == __uuidof(IArxVault) ? Identity() : Object::FindInterface(iid);
}

STDMETHODIMP Vault::GetRootPath(BSTR* path) noexcept {
    return calls.Serve("IArxVault::GetRootPath", {}, [&] { Give(Root(), path); });
}

STDMETHODIMP Vault::GetVaultName(BSTR* result) noexcept {
    return calls.Serve("IArxVault::GetVaultName", {}, [&] { Give(name, result); });
}

STDMETHODIMP Vault::FindFolderByPath(BSTR path, IArxFolder** folder) noexcept {
    return calls.Serve("IArxVault::FindFolderByPath", RelativePath(com::View(path)), [&] {
        // Cleared first, so that the caller finds null on S_FALSE and also when a later step
        // throws.
        com::Require(folder) = nullptr;
        // Demanded before the lookup, so that a refusal does not depend on whether the folder
        // exists.
        Demand(Right::kSee, com::View(path));
        const Folder* const found = IsLocalPathIn(*this, path) ? FindFolder(com::View(path)) : nullptr;
        if (!found) return S_FALSE;
        Give(NewFolderObject(*this, *found), folder);
        return S_OK;
    });
}

STDMETHODIMP Vault::FindFileByPath(BSTR path, IArxFolder** folder, IArxFile** file) noexcept {
    return calls.Serve("IArxVault::FindFileByPath", RelativePath(com::View(path)), [&] {
        com::Require(file) = nullptr;
        // The folder is optional here, unlike the file: it is cleared and given only when the
        // caller passes somewhere to put it.
        if (folder) *folder = nullptr;
        Demand(Right::kSee, com::View(path));
        const File* const found = IsLocalPathIn(*this, path) ? FindFile(com::View(path)) : nullptr;
        if (!found) return S_FALSE;
        Give(NewFileObject(*this, *found), file);
        if (folder) Give(NewFolderObject(*this, FolderOf(found->folder_id)), folder);
        return S_OK;
    });
}

STDMETHODIMP Vault::OpenUtility(ArxUtilityKind kind, IUnknown** utility) noexcept {
    return calls.Serve("IArxVault::OpenUtility", std::to_wstring(kind), [&] {
        const auto found = std::ranges::find(kUtilities, kind, &Utility::kind);
        if (found == std::end(kUtilities)) com::Throw(E_INVALIDARG);
        Give(found->create(*this), utility);
    });
}

STDMETHODIMP Vault::GetErrorTexts(LONG code, BSTR* error_name, BSTR* description) noexcept {
    // Needed outside the lambda as the subject of the call, and inside as the name of an unknown
    // code: 5 gives "0x00000005" and "An unknown error occurred."
    const std::wstring number = base::Format(L"0x%08X", code);
    return calls.Serve("IArxVault::GetErrorTexts", number, [&] {
        // Checked before the name is given, so that a call which fails for want of a description
        // has not handed out a name already.
        com::Require(description);
        const auto known = std::ranges::find(kErrorTexts, code, &ErrorTexts::code);
        Give(known == std::end(kErrorTexts) ? number : known->name, error_name);
        Give(known == std::end(kErrorTexts) ? L"An unknown error occurred." : known->description, description);
    });
}

// The flags, default extension, default name and start folder are ignored. Only the window, title
// and filter reach the picker.
STDMETHODIMP Vault::PickFiles(LONG window, LONG, BSTR filter, BSTR, BSTR, BSTR, BSTR title,
                              IArxStringList** paths) noexcept {
    return calls.Serve("IArxVault::PickFiles", com::View(title), [&] {
        com::Require(paths) = nullptr;
        std::vector<std::wstring> picked;
        if (pick_files) picked = pick_files(FromArxWindow(window), com::View(title), com::View(filter));
        if (picked.empty()) return S_FALSE;
        for (std::wstring& path : picked) path = LocalPath(path);
        Give(NewStringList(*this, std::move(picked)), paths);
        return S_OK;
    });
}

STDMETHODIMP Vault::PickFolder(LONG window, BSTR title, IArxFolder** folder) noexcept {
    return calls.Serve("IArxVault::PickFolder", com::View(title), [&] {
        com::Require(folder) = nullptr;
        const auto picked = pick_folder ? pick_folder(FromArxWindow(window), com::View(title)) : std::nullopt;
        if (!picked) return S_FALSE;
        Give(NewFolderObject(*this, MakeFolder(*picked)), folder);
        return S_OK;
    });
}

// GetNextVariable uses what it draws from this position as the id of a variable, so the ids have
// to run from 1 without gaps. With three variables they are 1, 2 and 3.
STDMETHODIMP Vault::GetFirstPosition(IArxPosition** position) noexcept {
    return calls.Serve("IArxVariableManager::GetFirstPosition", {},
                       [&] { Give(NewPosition(*this, 1, Variables().size()), position); });
}

STDMETHODIMP Vault::GetNextVariable(IArxPosition* position, IArxVariable** variable) noexcept {
    return calls.Serve("IArxVariableManager::GetNextVariable", {}, [&] {
        com::Require(variable) = nullptr;
        const std::optional<long> id = Next(position);
        if (!id) return S_FALSE;
        Give(NewVariable(*this, *id), variable);
        return S_OK;
    });
}

}  // namespace sandbox
