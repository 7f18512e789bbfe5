// Binds the vault client's libraries, which are linked for delayed loading, from the client's own folder.
#include <windows.h>

#include <delayimp.h>

#include "common/settings_light.h"
#include "platform/base/file.h"
#include "platform/base/text.h"
#include "platform/com/error.h"

namespace {

constexpr const wchar_t* kClientLibraries[] = {L"Lingrel.dll", L"Tessel.dll"};

template <class T>
FARPROC AsHookResult(T pointer) {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(pointer));
}

// No module leaves the library to the usual search by name.
FARPROC WINAPI DelayLoadHook(unsigned notification, PDelayLoadInfo info) {
    if (notification != dliNotePreLoadLibrary) return nullptr;
    HMODULE library = nullptr;
    com::Attempt([&] {
        for (const wchar_t* name : kClientLibraries) {
            if (base::EqualsNoCase(base::Widen(info->szDll, CP_ACP), name)) {
                library = LoadLibraryW(ClientLibraryPath(name).c_str());
            }
        }
    });
    return AsHookResult(library);
}

[[noreturn]] void ThrowLibraryMissing() {
    com::Throw(HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND));
}

// Left alone, the runtime raises a structured exception for a missing library, which ends the vault's process. And
// nothing can be thrown from here, through the loader's thunk. So this module stands in for the library, and each
// function that it then lacks is bound to one that throws to its caller.
FARPROC WINAPI DelayLoadFailureHook(unsigned notification, PDelayLoadInfo) {
    return notification == dliFailLoadLib ? AsHookResult(base::ThisModule()) : AsHookResult(&ThrowLibraryMissing);
}

}  // namespace

PfnDliHook __pfnDliNotifyHook2 = DelayLoadHook;
PfnDliHook __pfnDliFailureHook2 = DelayLoadFailureHook;
