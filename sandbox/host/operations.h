#pragma once

#include <string>

namespace sandbox {

// Whether the vault's type library has an operation such as "IArxFile::CheckOut", spelt as its calls are recorded.
bool IsVaultOperation(const std::wstring& operation);

}  // namespace sandbox
