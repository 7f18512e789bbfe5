#pragma once

#include <string>

#include "common/str.h"
#include "platform/com/error.h"

enum class DateMode { AsStyled = 0, AddSeconds = 1, DateOnly = 2, AddMinutes = 3 };

// Writes a date in one of the vault's numbered styles. False, with the text untouched, for the empty date 0.0.
bool FormatDate(Str& text, DATE date, unsigned style, DateMode mode);

DATE LocalNow();

// What <Today> stands for: the date in the user's style for a vault, fit for a file name.
std::wstring TodayText(const std::wstring& vault_name);
