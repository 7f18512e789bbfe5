// The KORVANE application's programming interface: what korvapp.idl declares, and what IDL cannot say.
#pragma once

#include <windows.h>

#include <ole2.h>

#include "common/api/korvapp_idl.h"

inline constexpr wchar_t kKorvappProgId[] = L"Korvapp.Application";
inline constexpr wchar_t kKorvappProgram[] = L"KORVAPP.EXE";

// The item moniker under which a process stands in the running object table, by its process id.
inline constexpr wchar_t kKorvappRunningName[] = L"Korvane_PID_%d";

// A release's year is this plus its major revision, which is also the major version of its type library.
inline constexpr int kKorvappBaseYear = 1992;

// The installation of a year, under HKEY_LOCAL_MACHINE.
inline constexpr wchar_t kKorvappSetupKey[] = L"SOFTWARE\\Korvane\\Korvane %d\\Setup";
inline constexpr wchar_t kKorvappFolderValue[] = L"Korvane Folder";
inline constexpr wchar_t kKorvappSuiteValue[] = L"Korvane Suite Installed";

// The dispatch ids of the events.
namespace korvapp_event {

inline constexpr DISPID kDocumentImported = 7;
inline constexpr DISPID kDocumentActivated = 12;
inline constexpr DISPID kDocumentOpened = 22;

inline constexpr DISPID kClosing = 2;
inline constexpr DISPID kSaving = 7;
inline constexpr DISPID kPartExporting = 26;
inline constexpr DISPID kPartPublishing = 76;
inline constexpr DISPID kAssemblyExporting = 31;
inline constexpr DISPID kAssemblyPublishing = 94;
inline constexpr DISPID kDrawingExporting = 23;

inline constexpr DISPID kViewPrinted = 10;

}  // namespace korvapp_event
