#pragma once

#include <cstdint>
#include <string_view>

// The code of a notice that a file is about to be written at a path that the vault does not hold.
inline constexpr uint32_t kNewOutputNotice = 1;

// Tells the vault client on this machine of an output path. Nothing depends on the delivery, and no failure is told.
void NotifyOutputPath(uint32_t code, std::wstring_view path) noexcept;
