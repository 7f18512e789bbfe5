/*
 * Registers and unregisters the add-in's class, and tells COM when the DLL may be unloaded. Both
 * directions run the same script with the same replacements through ApplyClassScript, so that what
 * one writes the other can find.
 */
#include "addin/module.h"

#include "platform/base/scope_exit.h"
#include "platform/com/module_lock.h"
#include "resources/module_ids.h"

void CKVTaskAddInModule::RegisterServer() {
    ApplyClassScript(&com::Registrar::Register);
}

void CKVTaskAddInModule::UnregisterServer() {
    ApplyClassScript(&com::Registrar::Unregister);
}

bool CKVTaskAddInModule::CanUnload() {
    return com::ModuleLock::Count() == 0;
}

void CKVTaskAddInModule::AddCommonRGSReplacements(com::Registrar& registrar) {
    registrar.AddReplacement(L"APPID", L"{862C5CAD-38D0-4F38-B080-19686715F038}");
}

void CKVTaskAddInModule::ApplyClassScript(void (com::Registrar::*apply)(std::wstring_view) const) {
    // What is registered holds for the machine, and must not depend on the language of whoever registers it.
    const base::ScopeExit restore_locale([locale = GetThreadLocale()] { SetThreadLocale(locale); });
    // The guard has to come first: it captures the caller's locale when it is constructed, and
    // after this call it would capture the system's.
    SetThreadLocale(LOCALE_SYSTEM_DEFAULT);

    com::Registrar registrar;
    AddCommonRGSReplacements(registrar);
    (registrar.*apply)(com::Registrar::LoadScript(IDR_CLASS_SCRIPT));
}
