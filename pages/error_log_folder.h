// The folder of a task's error logs, which Convert and Print tasks both set up.
#pragma once

#include <optional>
#include <string>

#include "common/api/arx.h"
#include "common/texts.h"

// A folder named after the task, in "\Logs", below the vault root whatever the name holds.
std::wstring DefaultErrorLogFolder(IArxTask& task);

// The local path of the vault folder that the user picks, or none. Failures are thrown.
std::optional<std::wstring> PickVaultFolder(IArxVault& vault, HWND owner, const TextId& title);
