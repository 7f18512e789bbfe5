// Some formats need a file of the administrator's: 3D PDF a theme, a part's DXF and DWG a map file.
#pragma once

#include <optional>
#include <string>

#include "addin/task_run.h"

// Why a Convert run cannot go on.
struct FormatObstacle {
    HRESULT code;
    std::wstring status_text;  // Either text may be empty.
    std::wstring log_entry;
};

// Makes sure that what the task's format needs for a source may be read and is at hand. Throws when the format is
// not a text.
std::optional<FormatObstacle> CheckFormat(const TaskRun& run, TaskFileList& files, const TaskFileRecord& source);
