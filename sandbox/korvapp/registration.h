#pragma once

#include <string>

namespace sandbox {

inline constexpr int kInstalledRevision = 28;

// Puts a copy of the type library with another major version into the folder and registers it. Returns its key under
// HKEY_LOCAL_MACHINE.
std::wstring RegisterTypeLibraryAs(int major_revision, const std::wstring& folder);

}  // namespace sandbox
