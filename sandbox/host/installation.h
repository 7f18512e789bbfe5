#pragma once

#include <string>

namespace sandbox {

// The folder of the built programs, and the vault client's folder in it.
std::wstring BinFolder();
std::wstring ClientFolder();

std::wstring AddInPath();

// Registers the add-in and its neighbours, as their installers would. Failures are thrown.
void Install();

}  // namespace sandbox
