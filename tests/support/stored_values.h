// Compares task variables by type and value.
#pragma once

#include "sandbox/vault/task.h"

// The task holds these variables, and perhaps others.
void ExpectStored(const sandbox::TaskData& task, const sandbox::Values& expected);
// The task holds these variables and no others.
void ExpectStoredOnly(const sandbox::TaskData& task, const sandbox::Values& expected);
