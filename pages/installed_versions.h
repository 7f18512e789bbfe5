#pragma once

#include <optional>
#include <set>
#include <string_view>

// The year in the name of a KORVANE product such as "KORVANE 2019 x64 Edition SP03"; none for any other product.
std::optional<int> KorvaneProductYear(std::wstring_view product_name);

// The years of the KORVANE products that Windows Installer knows on this machine.
std::set<int> InstalledKorvaneYears();
