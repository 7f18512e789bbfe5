#pragma once

#include <string_view>

#include "platform/com/registrar.h"

// The DLL as a COM server. Failures are thrown.
class CKVTaskAddInModule {
public:
    static void RegisterServer();
    static void UnregisterServer();
    static bool CanUnload();

private:
    static void AddCommonRGSReplacements(com::Registrar& registrar);
    static void ApplyClassScript(void (com::Registrar::*apply)(std::wstring_view) const);
};
