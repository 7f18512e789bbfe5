/*
 * Gives COM its entry points into the DLL. Registration goes through com::Boundary because the
 * module's functions throw, while COM expects a result code.
 */
#include "addin/add_in.h"
#include "addin/module.h"
#include "platform/com/class_factory.h"

STDAPI DllCanUnloadNow() {
    return CKVTaskAddInModule::CanUnload() ? S_OK : S_FALSE;
}

STDAPI DllGetClassObject(REFCLSID class_id, REFIID iid, void** result) {
    return com::GetClassObject<CKVTaskAddIn>(CLSID_KVTaskAddIn, class_id, iid, result);
}

STDAPI DllRegisterServer() {
    return com::Boundary(CKVTaskAddInModule::RegisterServer);
}

STDAPI DllUnregisterServer() {
    return com::Boundary(CKVTaskAddInModule::UnregisterServer);
}
