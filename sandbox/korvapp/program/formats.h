// What the application makes of a file's extension.
#pragma once

#include <string>

namespace sandbox {

// The type of a file in the application's own format; kvNoDocument for any other.
long NativeType(const std::wstring& path);

// The type of the document that a foreign file becomes.
long ImportedType(const std::wstring& path);

bool CanSaveAs(long type, const std::wstring& path);

}  // namespace sandbox
